// Makes the USB dongle's speaker the default output device while audio is
// shared, with the former default's volume, and puts the former default back.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "AudioSource/device/i_audio_device_control_policy.h"
#include "AudioSource/device/macos/audio_device_manager.h"

namespace audiosource {

class TamselDeviceControlPolicy : public IAudioDeviceControlPolicy {
 public:
  class AudioDeviceMonitor : public AudioDeviceManager::IMonitor {
   public:
    explicit AudioDeviceMonitor(TamselDeviceControlPolicy* policy) : policy_(policy) {}
    void OnVolumeChanged(float volume) override;
    void OnMuteChanged(bool mute) override;

   private:
    TamselDeviceControlPolicy* policy_;
  };

  TamselDeviceControlPolicy();
  ~TamselDeviceControlPolicy() override;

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
  std::string dongle_id_;
  float volume_ = 0.0f;
  bool mute_ = false;
};

}  // namespace audiosource
