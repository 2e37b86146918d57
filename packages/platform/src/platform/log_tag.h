// The tag of the platform layer's log lines.
#pragma once

namespace platform {

inline constexpr char kLogTag[] = "PLATFORM";

}  // namespace platform
