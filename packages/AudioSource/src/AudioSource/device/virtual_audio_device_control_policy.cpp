#include "AudioSource/device/virtual_audio_device_control_policy.h"

#include <cstdlib>
#include <thread>
#include <utility>

#include "AudioSource/device/macos/sck/sck_audio_device_control_policy.h"
#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

const char* const kVirtualAudioApplyNotification = "VirtualAudioApplyNotification";
const char* const kVirtualAudioApplyNotificationTypeKey = "VirtualAudioApplyNotificationTypeKey";

namespace {


bool UseBackupPolicy() { return std::getenv("AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY") != nullptr; }

}  // namespace

void VirtualAudioDeviceControlPolicy::AudioDeviceMonitor::OnVolumeChanged(float volume) {
  std::lock_guard<std::mutex> lock(policy_->mutex_);
  policy_->volume_ = volume;
}

void VirtualAudioDeviceControlPolicy::AudioDeviceMonitor::OnMuteChanged(bool mute) {
  std::lock_guard<std::mutex> lock(policy_->mutex_);
  policy_->mute_ = mute;
}

VirtualAudioDeviceControlPolicy::VirtualAudioDeviceControlPolicy(std::chrono::milliseconds apply_wait)
    : backup_policy_(std::make_shared<SCKAudioDeviceControlPolicy>()),
      manager_(std::make_shared<AudioDeviceManager>()),
      apply_wait_(apply_wait) {}

VirtualAudioDeviceControlPolicy::~VirtualAudioDeviceControlPolicy() {
  if (driver_hal_) driver_hal_->UseDriverDevice(kVirtualDeviceUid, false);
}

bool VirtualAudioDeviceControlPolicy::Init() {
  if (!manager_->Init()) return false;
  if (!driver_hal_) {
    auto hal = platform::CurrentAudioHal();
    const int32_t status = hal ? hal->UseDriverDevice(kVirtualDeviceUid, true) : platform::audio_status::kBadObject;
    if (status == 0) {
      driver_hal_ = std::move(hal);
    } else {
      KVLOGE(kLogTag, "open the virtual audio device failed: {}", status);
    }
  }
  std::string id = manager_->FindDeviceIdByHardwareId(kVirtualDeviceUid);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    virtual_id_ = id;
  }
  if (backup_policy_ && !backup_policy_->Init()) {
    KVLOGE(kLogTag, "The backup_policy init failed");
    backup_policy_.reset();
  }
  return true;
}

void VirtualAudioDeviceControlPolicy::Apply() {
  const std::string virtual_id = manager_->FindDeviceIdByHardwareId(kVirtualDeviceUid);
  AudioDeviceManager::DeviceInfo saved;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    virtual_id_ = virtual_id;
    if (!applied_) {
      saved_ = manager_->GetDeviceInfo(manager_->GetDefaultDeviceId());
      applied_ = true;
    }
    saved = saved_;
  }
  if (virtual_id.empty()) KVLOGE(kLogTag, "can't found virtual audio device by hardware id");
  if (saved.id.empty()) KVLOGE(kLogTag, "can't found default audio device");

  std::string type;
  if (UseBackupPolicy() && backup_policy_) {
    type = "backup_device";
    KVLOGI(kLogTag, "Apply backup audio device control policy");
    ApplyTheBackupPolicy();
  } else if (!virtual_id.empty() && !saved.id.empty()) {
    type = "virtual_device";
    KVLOGI(kLogTag, "Apply virtual audio device control policy");
    const float volume = saved.volume;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      volume_ = volume;
      mute_ = false;
    }
    manager_->SetVisible(virtual_id, true);
    manager_->SetVolume(virtual_id, volume);
    manager_->SetMute(virtual_id, false);
    manager_->SetDefaultDeviceById(virtual_id);
    std::this_thread::sleep_for(apply_wait_);
    manager_->SetMute(virtual_id, false);
    manager_->SetVolume(virtual_id, volume);
    manager_->MonitorDevice(virtual_id, std::make_shared<AudioDeviceMonitor>(this));
  } else if (backup_policy_) {
    type = "backup_device";
    KVLOGI(kLogTag, "Apply backup audio device control policy");
    ApplyTheBackupPolicy();
  } else {
    type = "none_device";
    KVLOGE(kLogTag, "Don't found avaliable audio device control policy");
  }
  PostAudioNotification(kVirtualAudioApplyNotification, {{kVirtualAudioApplyNotificationTypeKey, type}});
}

void VirtualAudioDeviceControlPolicy::ApplyTheBackupPolicy() {
  if (backup_policy_) {
    KVLOGI(kLogTag, "Apply the backup_policy");
    backup_policy_->Apply();
  } else {
    KVLOGI(kLogTag, "Don't find the backup_policy");
  }
}

void VirtualAudioDeviceControlPolicy::RestoreTheBackupPolicy() {
  if (backup_policy_) {
    KVLOGI(kLogTag, "Restore the backup_policy");
    backup_policy_->Restore();
  } else {
    KVLOGI(kLogTag, "Don't find the backup_policy");
  }
}

void VirtualAudioDeviceControlPolicy::Restore() {
  std::string virtual_id;
  AudioDeviceManager::DeviceInfo saved;
  {
    // Every way out of Restore ends the applied state.
    std::lock_guard<std::mutex> lock(mutex_);
    virtual_id = virtual_id_;
    saved = std::exchange(saved_, AudioDeviceManager::DeviceInfo{});
    applied_ = false;
  }
  // As in Apply: the variable leads to the backup only when there is one.
  if (UseBackupPolicy() && backup_policy_) {
    RestoreTheBackupPolicy();
    return;
  }
  if (virtual_id.empty() || saved.id.empty()) {
    KVLOGE(kLogTag, "Either the Virtual audio device or the default audio device can't be found");
    RestoreTheBackupPolicy();
    return;
  }
  KVLOGI(kLogTag, "Restore virtual audio device control policy");
  manager_->MonitorDevice(virtual_id, nullptr);
  if (manager_->GetDefaultDeviceId() == virtual_id) manager_->SetDefaultDeviceById(saved.id);
  manager_->SetVolume(saved.id, saved.volume);
  manager_->SetMute(saved.id, saved.mute);
  manager_->SetVisible(virtual_id, false);
}

std::string VirtualAudioDeviceControlPolicy::GetId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return virtual_id_;
}

float VirtualAudioDeviceControlPolicy::GetVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return volume_;
}

bool VirtualAudioDeviceControlPolicy::IsMute() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mute_;
}

}  // namespace audiosource
