// The tag of the video source's log lines.
#pragma once

namespace videosource {

inline constexpr char kLogTag[] = "VIDEO_SOURCE";

}  // namespace videosource
