#include "AudioSource/device/local_audio_device_control_policy.h"

#include <utility>

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

void LocalAudioDeviceControlPolicy::AudioDeviceMonitor::OnVolumeChanged(float volume) {
  std::lock_guard<std::mutex> lock(policy_->mutex_);
  policy_->volume_ = volume;
}

void LocalAudioDeviceControlPolicy::AudioDeviceMonitor::OnMuteChanged(bool mute) {
  if (mute) return;
  std::string id;
  {
    std::lock_guard<std::mutex> lock(policy_->mutex_);
    id = policy_->device_id_;
  }
  policy_->manager_->SetMute(id, true);
}

LocalAudioDeviceControlPolicy::LocalAudioDeviceControlPolicy() : manager_(std::make_shared<AudioDeviceManager>()) {}

LocalAudioDeviceControlPolicy::~LocalAudioDeviceControlPolicy() = default;

bool LocalAudioDeviceControlPolicy::Init() { return manager_->Init(); }

void LocalAudioDeviceControlPolicy::Apply() {
  std::string id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!saved_.id.empty()) return;
    KVLOGI(kLogTag, "Apply local audio device control policy");
    saved_ = manager_->GetDeviceInfo(manager_->GetDefaultDeviceId());
    device_id_ = saved_.id;
    volume_ = saved_.volume;
    id = device_id_;
  }
  manager_->SetMute(id, true);
  manager_->MonitorDevice(id, std::make_shared<AudioDeviceMonitor>(this));
}

void LocalAudioDeviceControlPolicy::Restore() {
  std::string id;
  AudioDeviceManager::DeviceInfo saved;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_id_.empty() || saved_.id.empty()) return;
    id = device_id_;
    saved = std::exchange(saved_, AudioDeviceManager::DeviceInfo{});
  }
  KVLOGI(kLogTag, "Restore local audio device control policy");
  manager_->MonitorDevice(id, nullptr);
  manager_->SetVolume(saved.id, saved.volume);
  manager_->SetMute(saved.id, saved.mute);
}

std::string LocalAudioDeviceControlPolicy::GetId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_id_;
}

float LocalAudioDeviceControlPolicy::GetVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return volume_;
}

bool LocalAudioDeviceControlPolicy::IsMute() const { return false; }

}  // namespace audiosource
