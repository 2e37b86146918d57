// Makes the suite's virtual output device the default output device while
// audio is shared, so that the virtual-driver recorder receives what is
// played; without it (or when AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY
// is set) it applies the system-audio capture policy instead. Each Apply
// posts "VirtualAudioApplyNotification" naming the way taken.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "AudioSource/device/i_audio_device_control_policy.h"
#include "AudioSource/device/macos/audio_device_manager.h"
#include "platform/audio/audio_hal.h"

namespace audiosource {

extern const char* const kVirtualAudioApplyNotification;
extern const char* const kVirtualAudioApplyNotificationTypeKey;

class VirtualAudioDeviceControlPolicy : public IAudioDeviceControlPolicy {
 public:
  class AudioDeviceMonitor : public AudioDeviceManager::IMonitor {
   public:
    explicit AudioDeviceMonitor(VirtualAudioDeviceControlPolicy* policy) : policy_(policy) {}
    void OnVolumeChanged(float volume) override;
    void OnMuteChanged(bool mute) override;

   private:
    VirtualAudioDeviceControlPolicy* policy_;
  };

  static constexpr const char* kVirtualDeviceUid = "ZentorAudioDevice_UID";
  // How long Apply waits after switching to the virtual device before it
  // sets its volume and mute once more.
  static constexpr std::chrono::milliseconds kApplyWait{200};

  explicit VirtualAudioDeviceControlPolicy(std::chrono::milliseconds apply_wait = kApplyWait);
  ~VirtualAudioDeviceControlPolicy() override;

  bool Init() override;
  // Between Apply and Restore a further Apply keeps the first saved default.
  void Apply() override;
  void Restore() override;
  std::string GetId() const override;
  float GetVolume() const override;
  bool IsMute() const override;

 private:
  void ApplyTheBackupPolicy();
  void RestoreTheBackupPolicy();

  std::shared_ptr<IAudioDeviceControlPolicy> backup_policy_;
  std::shared_ptr<AudioDeviceManager> manager_;
  // The audio system asked in Init for the driver's output device; it is
  // given up when the policy goes.
  std::shared_ptr<platform::AudioHal> driver_hal_;
  mutable std::mutex mutex_;
  AudioDeviceManager::DeviceInfo saved_;
  bool applied_ = false;
  std::string virtual_id_;
  float volume_ = 0.0f;
  bool mute_ = false;
  const std::chrono::milliseconds apply_wait_;
};

}  // namespace audiosource
