// The steady clock in milliseconds, wrapping at 32 bits.
#pragma once

#include <chrono>
#include <cstdint>

namespace vexa {

inline uint32_t SteadyNowMs() {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace vexa
