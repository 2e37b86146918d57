// The tag of the video mirroring package's log lines.
#pragma once

namespace vexa::video {

inline constexpr char kLogTag[] = "MIRROR_VIDEO";

}  // namespace vexa::video
