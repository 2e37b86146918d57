// The audio HAL over a PulseAudio server: sinks are output devices, sources
// (monitors left out) input devices, the default sink the default output
// device. Object ids encode the kind and the server's index, offset so that
// none is 0 or the system object's: a sink's device, stream, volume control
// and mute control are 0x10000000 + 4 * index + 0..3, a source's the same
// from 0x20000000. A device's UID is the server's name, its name the
// description. Volume is the channels' average over the server's normal
// volume (1.0 = 100 %), set on every channel. Listeners run on a queue of
// the HAL after the server reported a change of the device, the device list
// or the default sink or source. The default input device is the default
// source (0 while that is a monitor). The virtual driver's devices exist
// while in use (UseDriverDevice, see pulse_driver_devices.h) and answer
// 'hide', 'mprt' and 'iclr' (input) or 'hide', 'port' and a 48 kHz 'nsrt'
// write (output); a hidden one is refused as a default device.
#pragma once

#include <memory>

#include "platform/audio/audio_hal.h"

namespace platform {

// Null when no server answers.
std::shared_ptr<AudioHal> MakePulseAudioHal();

}  // namespace platform
