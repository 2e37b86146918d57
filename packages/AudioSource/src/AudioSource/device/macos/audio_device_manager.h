// Finds audio devices and changes the default output device, volumes, mutes
// and the virtual driver's visibility. A device is named by the decimal text
// of its audio object id; ids that are not decimal numbers name no device.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audiosource {

class AudioDeviceManager {
 public:
  struct DeviceInfo {
    std::string id;
    float volume = 0.0f;
    bool mute = false;
  };

  class IMonitor {
   public:
    virtual ~IMonitor() = default;
    virtual void OnVolumeChanged(float volume) = 0;
    virtual void OnMuteChanged(bool mute) = 0;
  };

  AudioDeviceManager();
  ~AudioDeviceManager();
  AudioDeviceManager(const AudioDeviceManager&) = delete;
  AudioDeviceManager& operator=(const AudioDeviceManager&) = delete;

  bool Init();
  std::string FindDeviceIdByHardwareId(const std::string& uid);
  std::string FindDeviceIdByDeviceName(const std::string& text, bool input);
  std::string GetDefaultDeviceId();
  void SetDefaultDeviceById(const std::string& id);
  DeviceInfo GetDeviceInfo(const std::string& id) const;
  void SetVolume(const std::string& id, float volume);
  void SetMute(const std::string& id, bool mute);
  void SetVisible(const std::string& id, bool visible);
  void MonitorDevice(const std::string& id, std::shared_ptr<IMonitor> monitor);

  class AudioDeviceManagerImpl;

 private:
  AudioDeviceManagerImpl* impl_;
};

// Posts the notification on the process's notification centre, synchronously
// on the calling thread; nothing for an empty name. Pairs with an empty key
// or value are left out; an empty map posts without user information.
void PostAudioNotification(const std::string& name, const std::map<std::string, std::string>& values);

}  // namespace audiosource
