// The tag of the device info package's log lines.
#pragma once

namespace vexa::info {

inline constexpr char kLogTag[] = "DEVICE_INFO";

}  // namespace vexa::info
