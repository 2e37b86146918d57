// What the program relies on of the suite's HAL audio driver: the UID of its
// virtual input device, its custom properties (global scope, element 0, one
// signed 32-bit number each) and the port used when none is published.
#pragma once

#include <cstdint>

namespace virtual_device {
namespace audio_driver {

inline constexpr char kVirtualInputDeviceUid[] = "ZentorAudioDevice2_UID";

// Write: 1 hides the device from the user's lists, 0 shows it.
inline constexpr uint32_t kHideProperty = 0x68696465;  // 'hide'
// Read: UDP port on 127.0.0.1 taking the device's samples; 0 while none.
inline constexpr uint32_t kPortProperty = 0x6D707274;  // 'mprt'
// Write 1: the driver drops the samples it holds for the device.
inline constexpr uint32_t kClearProperty = 0x69636C72;  // 'iclr'

inline constexpr uint16_t kDefaultPort = 56355;

}  // namespace audio_driver
}  // namespace virtual_device
