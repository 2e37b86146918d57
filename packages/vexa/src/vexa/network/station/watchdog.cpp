#include "vexa/network/station/watchdog.h"

#include <utility>

#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/log_tag.h"

namespace vexa {

Watchdog::Watchdog() : error_(0, std::system_category()), clock_([] { return std::chrono::steady_clock::now(); }) {}

void Watchdog::SetClock(Clock clock) { clock_ = std::move(clock); }

void Watchdog::SetHungerNotify(std::function<void(std::chrono::milliseconds)> notify) {
  hunger_notify_ = std::move(notify);
}

void Watchdog::SetDeathNotify(std::function<void(const std::error_code&)> notify) {
  if (error_.value() != 0) {
    if (notify) notify(error_);
    return;
  }
  death_notify_ = std::move(notify);
}

void Watchdog::SetMaxHungerDuration(std::chrono::milliseconds duration) { max_hunger_duration_ = duration; }

void Watchdog::Enable() {
  KVLOGI(kLogTag, "Watchdog is enabled");
  last_feed_time_ = clock_();
}

void Watchdog::Feed() {
  if (last_feed_time_ == std::chrono::steady_clock::time_point{}) return;
  last_feed_time_ = clock_();
}

void Watchdog::Check() {
  if (last_feed_time_ == std::chrono::steady_clock::time_point{}) return;
  const auto hunger = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - last_feed_time_);
  if (death_notify_ && max_hunger_duration_.count() != 0 && hunger > max_hunger_duration_) {
    KVLOGW(kLogTag, "Watchdog is dead!");
    auto notify = std::move(death_notify_);
    death_notify_ = nullptr;
    notify(make_error_code(Errc::kHeartBeatLost));
    return;
  }
  const auto diff = hunger - last_hunger_;
  if (diff.count() > -1000 && diff.count() < 1000) return;
  last_hunger_ = hunger;
  KVLOGW(kLogTag, "Watchdog is hungry for {}ms", hunger.count());
  if (hunger_notify_) hunger_notify_(hunger);
}

void Watchdog::Kill(const std::error_code& error) {
  if (error_.value() != 0) return;
  KVLOGI(kLogTag, "Watchdog is killed");
  error_ = error;
  if (death_notify_) death_notify_(error);
}

}  // namespace vexa
