// Frame times of the capture stand-ins: the steady clock in nanoseconds.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

inline uint64_t SteadyNowNs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace platform
