// Steady-clock milliseconds, injectable where tests need to move time.
#pragma once

#include <cstdint>
#include <functional>

namespace vexa {
namespace byod {

using MillisClock = std::function<uint64_t()>;

// The steady clock's nanoseconds / 1,000,000, truncated.
uint64_t SteadyMillis();

}  // namespace byod
}  // namespace vexa
