// The audio driver's virtual input device: shown while the virtual
// microphone runs and made the default input, the earlier default given back
// afterwards unless the user picked another one meanwhile.
#pragma once

#include <cstdint>
#include <memory>

namespace virtual_device_manager {

class AudioVirtualDeviceManager {
 public:
  class AudioVirtualDeviceManagerImpl;

  AudioVirtualDeviceManager();
  ~AudioVirtualDeviceManager();

  bool SetInputDeviceVisiable(bool visible);
  // Remembers the current default input, then makes the device the default.
  bool BecomeToDefaultInputDevice();
  bool ResignDefaultInputDevice();
  bool GetInputDevicePort(uint16_t& port);
  bool ClearInputDeviceAudioData();
  // True when the device is found by its UID.
  bool InputDeviceIsVisiable();
  // The driver's input device made for this run (where the audio system
  // makes it on demand), and given up again.
  bool OpenInputDevice();
  bool CloseInputDevice();

 private:
  std::shared_ptr<AudioVirtualDeviceManagerImpl> impl_;
};

}  // namespace virtual_device_manager
