// The tag of the audio source's log lines.
#pragma once

namespace audiosource {

inline constexpr char kLogTag[] = "AUDIO_SOURCE";

}  // namespace audiosource
