// One audio property access per operation: a device found by its UID, the
// system's default input or output device, and the virtual audio driver's
// custom properties. Devices are named by their audio object id as decimal
// text; "" means no device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace virtual_device_manager {

class AudioDeviceManager {
 public:
  class AudioDeviceManagerImpl;

  AudioDeviceManager();
  ~AudioDeviceManager();
  AudioDeviceManager(const AudioDeviceManager&) = delete;
  AudioDeviceManager& operator=(const AudioDeviceManager&) = delete;

  // "" when no device has the UID.
  std::string FindDeviceIdByHardwareId(const std::string& uid);
  bool SetDefaultDeviceById(const std::string& id, bool input);
  // "0" when the system cannot tell.
  std::string GetDefaultDeviceId(bool input);
  bool SetVisible(const std::string& id, bool visible);
  // True and port set (its low 16 bits) only when a non-zero port was read.
  bool GetInputDevicePort(const std::string& id, uint16_t& port);
  bool ClearInputDeviceAudioData(const std::string& id);
  // Asks the audio system for the driver's device with the UID (true) or
  // gives it up (false); true where the device always exists.
  bool UseDriverDevice(const std::string& uid, bool in_use);

 private:
  std::unique_ptr<AudioDeviceManagerImpl> impl_;
};

}  // namespace virtual_device_manager
