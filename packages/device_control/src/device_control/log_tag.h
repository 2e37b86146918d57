// The tag of the device control package's log lines.
#pragma once

namespace vexa::ctrl {

inline constexpr char kLogTag[] = "DEVICE_CONTROL";

}  // namespace vexa::ctrl
