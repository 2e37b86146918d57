// The tag of the remote input package's log lines.
#pragma once

namespace vexa::ril {

inline constexpr char kLogTag[] = "REMOTE_INPUT";

}  // namespace vexa::ril
