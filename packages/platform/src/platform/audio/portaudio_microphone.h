// The PortAudio back end of MicrophoneCapture.
#pragma once

#include <memory>

namespace platform {

class MicrophoneCapture;

// True when PortAudio finds at least one device with an input channel.
bool PortAudioHasCaptureDevice();
std::shared_ptr<MicrophoneCapture> MakePortAudioMicrophoneCapture();

}  // namespace platform
