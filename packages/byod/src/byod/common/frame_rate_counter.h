// Events per second over a sliding window of seconds.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "byod/common/steady_clock.h"

namespace vexa {
namespace byod {

class FrameRateCounter {
 public:
  // A window below one second counts as one second.
  explicit FrameRateCounter(int32_t windowSeconds, MillisClock clock = SteadyMillis);

  void Tick();
  // The counts of the last min(n, window) seconds, oldest first; the last
  // element is the last second.
  std::vector<int32_t> GetHistoryFrameRate(int32_t n);
  int32_t FrameRate();
  int32_t GetHistoryFrameRateTotal();
  // Every count of the window followed by ", ".
  std::string GetHistoryFrameRateString();

 private:
  void Expire(uint64_t now);

  int32_t window_seconds_;
  MillisClock clock_;
  std::deque<uint64_t> ticks_;  // oldest first
};

}  // namespace byod
}  // namespace vexa
