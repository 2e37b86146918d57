// The tag of the transport library's log lines.
#pragma once

namespace vexa {

inline constexpr char kLogTag[] = "VEXA";

}  // namespace vexa
