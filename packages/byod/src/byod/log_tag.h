// The tag of the BYOD package's log lines.
#pragma once

namespace vexa::byod {

inline constexpr char kLogTag[] = "BYOD";

}  // namespace vexa::byod
