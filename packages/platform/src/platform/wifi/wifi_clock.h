// The clock and sleep behind every wait of the Wi-Fi code and the delays of
// the simulated Wi-Fi. The steady clock unless a test installs another, e.g. a
// VirtualClock whose sleeps only move its own time forward.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace platform {
namespace wifi {

class Clock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~Clock();
  virtual TimePoint Now() = 0;
  virtual void SleepFor(std::chrono::milliseconds duration) = 0;
};

// The process's clock; never null.
std::shared_ptr<Clock> GetClock();
// Installs a clock for the process; null restores the steady clock.
void SetClock(std::shared_ptr<Clock> clock);

// Time that stands still until someone sleeps: SleepFor advances it at once
// (shared by every thread) and yields.
class VirtualClock : public Clock {
 public:
  TimePoint Now() override;
  void SleepFor(std::chrono::milliseconds duration) override;
  void Advance(std::chrono::milliseconds duration);
  // Time advanced since construction.
  std::chrono::milliseconds Elapsed() const;

 private:
  std::atomic<int64_t> elapsed_ms_{0};
};

// Installs a clock for a scope and restores the previous one after.
class ScopedClock {
 public:
  explicit ScopedClock(std::shared_ptr<Clock> clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  std::shared_ptr<Clock> previous_;
};

}  // namespace wifi
}  // namespace platform
