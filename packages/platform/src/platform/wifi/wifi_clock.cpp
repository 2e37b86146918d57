#include "platform/wifi/wifi_clock.h"

#include <mutex>
#include <thread>

namespace platform {
namespace wifi {

namespace {

class SteadyClock : public Clock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  void SleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

std::mutex g_mutex;

std::shared_ptr<Clock>& Installed() {
  static auto* clock = new std::shared_ptr<Clock>(std::make_shared<SteadyClock>());
  return *clock;
}

}  // namespace

Clock::~Clock() = default;

std::shared_ptr<Clock> GetClock() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Installed();
}

void SetClock(std::shared_ptr<Clock> clock) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Installed() = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

Clock::TimePoint VirtualClock::Now() { return TimePoint{} + Elapsed(); }

void VirtualClock::SleepFor(std::chrono::milliseconds duration) {
  Advance(duration);
  std::this_thread::yield();
}

void VirtualClock::Advance(std::chrono::milliseconds duration) {
  if (duration.count() > 0) elapsed_ms_.fetch_add(duration.count());
}

std::chrono::milliseconds VirtualClock::Elapsed() const { return std::chrono::milliseconds(elapsed_ms_.load()); }

ScopedClock::ScopedClock(std::shared_ptr<Clock> clock) : previous_(GetClock()) { SetClock(std::move(clock)); }

ScopedClock::~ScopedClock() { SetClock(std::move(previous_)); }

}  // namespace wifi
}  // namespace platform
