// The PulseAudio back end of stream audio. While captures run, one router
// per process loads a null sink of its own, moves the other clients'
// playback streams onto it (new ones too; with exclusion, never this
// process's), plays the sink's monitor on to the user's default sink through
// a loopback and records that monitor (float32 48 kHz stereo, 10 ms
// fragments). Muting the user's sink then silences the room, not the
// capture. When the last capture stops, the moved streams go back to the
// sinks they came from and the modules are unloaded.
#pragma once

#include <memory>

#include "platform/capture/stream_audio.h"

namespace platform {

// Null when no server answers.
std::shared_ptr<StreamAudio> MakePulseStreamAudio();

}  // namespace platform
