// Leaves the devices as they are; only remembers the default output device.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "AudioSource/device/i_audio_device_control_policy.h"
#include "AudioSource/device/macos/audio_device_manager.h"

namespace audiosource {

class NoneAudioDeviceControlPolicy : public IAudioDeviceControlPolicy {
 public:
  class AudioDeviceMonitor : public AudioDeviceManager::IMonitor {
   public:
    explicit AudioDeviceMonitor(NoneAudioDeviceControlPolicy* policy) : policy_(policy) {}
    void OnVolumeChanged(float volume) override;
    void OnMuteChanged(bool mute) override;

   private:
    NoneAudioDeviceControlPolicy* policy_;
  };

  NoneAudioDeviceControlPolicy();
  ~NoneAudioDeviceControlPolicy() override;

  bool Init() override;
  void Apply() override;
  void Restore() override;
  std::string GetId() const override;
  float GetVolume() const override;
  bool IsMute() const override;

 private:
  std::shared_ptr<AudioDeviceManager> manager_;
  mutable std::mutex mutex_;
  AudioDeviceManager::DeviceInfo device_;
};

}  // namespace audiosource
