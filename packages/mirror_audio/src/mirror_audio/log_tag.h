// The tag of the audio mirroring package's log lines.
#pragma once

namespace vexa::audio {

inline constexpr char kLogTag[] = "MIRROR_AUDIO";

}  // namespace vexa::audio
