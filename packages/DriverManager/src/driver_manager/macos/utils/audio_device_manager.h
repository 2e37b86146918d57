// The system's default output and input devices and device volumes, with
// devices named by their audio object id as decimal text.
#pragma once

#include <memory>
#include <string>

namespace driver_manager {

struct AudioDeviceInfo {
  std::string id;
  float volume = 0.0f;
  bool mute = false;
};

class AudioDeviceManager {
 public:
  class AudioDeviceManagerImpl;

  AudioDeviceManager();
  ~AudioDeviceManager();
  AudioDeviceManager(const AudioDeviceManager&) = delete;
  AudioDeviceManager& operator=(const AudioDeviceManager&) = delete;

  // True when the device is (now) the default of that direction.
  bool SetDefaultDeviceById(const std::string& device_id, bool input);
  // "0" when the system cannot tell.
  std::string GetDefaultDeviceId(bool input);
  AudioDeviceInfo GetDeviceInfo(const std::string& device_id) const;
  void SetVolume(const std::string& device_id, float volume);

 private:
  std::unique_ptr<AudioDeviceManagerImpl> impl_;
};

}  // namespace driver_manager
