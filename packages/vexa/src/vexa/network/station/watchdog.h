// Down-time clock of a station: reports the time since the last feed in
// steps of at least one second and dies past the maximum. No lock; used on
// the station's Io thread.
#pragma once

#include <chrono>
#include <functional>
#include <system_error>

namespace vexa {

class Watchdog {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  Watchdog();

  void SetHungerNotify(std::function<void(std::chrono::milliseconds)> notify);
  // Called at once, and not kept, when already killed.
  void SetDeathNotify(std::function<void(const std::error_code&)> notify);
  // 0: never dies.
  void SetMaxHungerDuration(std::chrono::milliseconds duration);
  void Enable();
  void Feed();
  void Check();
  // Only the first kill with a non-zero error counts.
  void Kill(const std::error_code& error);

  // Time source; the steady clock by default.
  void SetClock(Clock clock);

 private:
  std::function<void(std::chrono::milliseconds)> hunger_notify_;
  std::function<void(const std::error_code&)> death_notify_;
  std::chrono::milliseconds max_hunger_duration_{0};
  std::error_code error_;
  std::chrono::milliseconds last_hunger_{0};
  std::chrono::steady_clock::time_point last_feed_time_{};
  Clock clock_;
};

}  // namespace vexa
