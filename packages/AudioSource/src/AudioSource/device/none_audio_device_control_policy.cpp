#include "AudioSource/device/none_audio_device_control_policy.h"

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

void NoneAudioDeviceControlPolicy::AudioDeviceMonitor::OnVolumeChanged(float volume) {
  std::lock_guard<std::mutex> lock(policy_->mutex_);
  policy_->device_.volume = volume;
}

void NoneAudioDeviceControlPolicy::AudioDeviceMonitor::OnMuteChanged(bool) {}

NoneAudioDeviceControlPolicy::NoneAudioDeviceControlPolicy() : manager_(std::make_shared<AudioDeviceManager>()) {}

NoneAudioDeviceControlPolicy::~NoneAudioDeviceControlPolicy() = default;

bool NoneAudioDeviceControlPolicy::Init() { return manager_->Init(); }

void NoneAudioDeviceControlPolicy::Apply() {
  KVLOGI(kLogTag, "Apply none audio device control policy");
  AudioDeviceManager::DeviceInfo device = manager_->GetDeviceInfo(manager_->GetDefaultDeviceId());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    device_ = device;
  }
  manager_->MonitorDevice(device.id, std::make_shared<AudioDeviceMonitor>(this));
}

void NoneAudioDeviceControlPolicy::Restore() {
  std::string id = GetId();
  if (id.empty()) return;
  KVLOGI(kLogTag, "Restore none audio device control policy");
  manager_->MonitorDevice(id, nullptr);
}

std::string NoneAudioDeviceControlPolicy::GetId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_.id;
}

float NoneAudioDeviceControlPolicy::GetVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_.volume;
}

bool NoneAudioDeviceControlPolicy::IsMute() const { return false; }

}  // namespace audiosource
