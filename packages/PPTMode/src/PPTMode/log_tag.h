// The tag of the presentation mode's log lines.
#pragma once

namespace ppt {

inline constexpr char kLogTag[] = "PPTMode";

}  // namespace ppt
