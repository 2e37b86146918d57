// Error lines a peer can repeat: at error level at most once per period,
// at trace otherwise.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

namespace vexa {
namespace v1 {

class ErrorThrottle {
 public:
  explicit ErrorThrottle(std::chrono::milliseconds period = std::chrono::milliseconds(1000)) : period_(period) {}

  // True when this line should be written at error level.
  bool Due() {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    int64_t last = last_.load(std::memory_order_relaxed);
    if (last != kNever && now - last < period_.count()) return false;
    return last_.compare_exchange_strong(last, now, std::memory_order_relaxed);
  }

 private:
  static constexpr int64_t kNever = std::numeric_limits<int64_t>::min();
  std::chrono::milliseconds period_;
  std::atomic<int64_t> last_{kNever};
};

}  // namespace v1
}  // namespace vexa
