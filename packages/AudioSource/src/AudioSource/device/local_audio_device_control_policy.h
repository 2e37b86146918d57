// Mutes the Mac's default output device while audio is shared and puts its
// volume and mute back afterwards.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "AudioSource/device/i_audio_device_control_policy.h"
#include "AudioSource/device/macos/audio_device_manager.h"

namespace audiosource {

class LocalAudioDeviceControlPolicy : public IAudioDeviceControlPolicy {
 public:
  class AudioDeviceMonitor : public AudioDeviceManager::IMonitor {
   public:
    explicit AudioDeviceMonitor(LocalAudioDeviceControlPolicy* policy) : policy_(policy) {}
    void OnVolumeChanged(float volume) override;
    // An unmute is answered by muting the device again.
    void OnMuteChanged(bool mute) override;

   private:
    LocalAudioDeviceControlPolicy* policy_;
  };

  LocalAudioDeviceControlPolicy();
  ~LocalAudioDeviceControlPolicy() override;

  bool Init() override;
  void Apply() override;
  void Restore() override;
  std::string GetId() const override;
  float GetVolume() const override;
  bool IsMute() const override;

 private:
  std::shared_ptr<AudioDeviceManager> manager_;
  mutable std::mutex mutex_;
  AudioDeviceManager::DeviceInfo saved_;  // id empty: not applied
  std::string device_id_;
  float volume_ = 0.0f;
};

}  // namespace audiosource
