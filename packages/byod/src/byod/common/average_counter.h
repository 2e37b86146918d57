// Sum of the values ticked within a sliding window of milliseconds.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "byod/common/steady_clock.h"

namespace vexa {
namespace byod {

class AverageCounter {
 public:
  explicit AverageCounter(int32_t windowMs, MillisClock clock = SteadyMillis);

  void Tick(int64_t value);
  // Each value is taken modulo 2^32.
  int32_t GetSum();

 private:
  void Expire(uint64_t now);

  int32_t window_ms_;
  MillisClock clock_;
  std::deque<std::pair<uint64_t, int64_t>> entries_;  // (time, value), oldest first
};

}  // namespace byod
}  // namespace vexa
