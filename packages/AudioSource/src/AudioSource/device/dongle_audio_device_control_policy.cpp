#include "AudioSource/device/dongle_audio_device_control_policy.h"

#include <utility>

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"

namespace audiosource {
namespace {


// Names under which the dongle's speaker is listed among the outputs.
const char* const DongleSpeakerNames[] = {"ZENTOR-Audio", "Relay-Audio", "K-Sonic"};
// The dongle's audio device under the Intel USB smart sound driver.
const char* const kHardwareIdsWithIntelUss[] = {"1ff70200", "1ff70f01", "1ff70f10", "1ff70f06", "1ff70f52", "1ff70f57"};
constexpr const char* kIntelUssController = "ven_8086&dev_ae50";
constexpr const char* kAmdUsbAudioController = "ven_1022&dev_15e2";

// The first output device whose name contains one of the dongle's names, and
// that name; both empty when none does.
std::pair<std::string, std::string> FindByName(AudioDeviceManager& manager) {
  for (const char* name : DongleSpeakerNames) {
    std::string id = manager.FindDeviceIdByDeviceName(name, false);
    if (!id.empty()) return {id, name};
  }
  return {};
}

}  // namespace

void TamselDeviceControlPolicy::AudioDeviceMonitor::OnVolumeChanged(float volume) {
  std::lock_guard<std::mutex> lock(policy_->mutex_);
  policy_->volume_ = volume;
}

void TamselDeviceControlPolicy::AudioDeviceMonitor::OnMuteChanged(bool mute) {
  std::lock_guard<std::mutex> lock(policy_->mutex_);
  policy_->mute_ = mute;
}

TamselDeviceControlPolicy::TamselDeviceControlPolicy() : manager_(std::make_shared<AudioDeviceManager>()) {}

TamselDeviceControlPolicy::~TamselDeviceControlPolicy() = default;

bool TamselDeviceControlPolicy::Init() {
  if (!manager_->Init()) return false;
  std::string id;
  {
    auto [found, name] = FindByName(*manager_);
    id = found;
    if (!id.empty()) KVLOGI(kLogTag, "Found dongle, hardware id = {}", name);
  }
  if (!manager_->FindDeviceIdByHardwareId(kIntelUssController).empty()) {
    for (const char* hardware_id : kHardwareIdsWithIntelUss) {
      id = manager_->FindDeviceIdByHardwareId(hardware_id);
      if (!id.empty()) {
        KVLOGI(kLogTag, "Found dongle with Intel USB smart sound driver, hardware id = {}", hardware_id);
        break;
      }
    }
  }
  if (!manager_->FindDeviceIdByHardwareId(kAmdUsbAudioController).empty()) {
    auto [found, name] = FindByName(*manager_);
    id = found;
    if (!id.empty()) KVLOGI(kLogTag, "Found dongle with AMD USB audio device driver, hardware name = {}", name);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dongle_id_ = id;
  }
  if (id.empty()) {
    KVLOGE(kLogTag, "No dongle audio device found");
    return false;
  }
  return true;
}

void TamselDeviceControlPolicy::Apply() {
  std::string dongle;
  float volume = 0.0f;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!saved_.id.empty() || dongle_id_.empty()) return;
    KVLOGI(kLogTag, "Apply dongle audio device control policy");
    saved_ = manager_->GetDeviceInfo(manager_->GetDefaultDeviceId());
    volume_ = saved_.volume;
    mute_ = false;
    dongle = dongle_id_;
    volume = volume_;
  }
  manager_->SetVolume(dongle, volume);
  manager_->SetMute(dongle, false);
  manager_->SetDefaultDeviceById(dongle);
  manager_->MonitorDevice(dongle, std::make_shared<AudioDeviceMonitor>(this));
}

void TamselDeviceControlPolicy::Restore() {
  std::string dongle;
  AudioDeviceManager::DeviceInfo saved;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (dongle_id_.empty() || saved_.id.empty()) return;
    dongle = dongle_id_;
    saved = std::exchange(saved_, AudioDeviceManager::DeviceInfo{});
  }
  KVLOGI(kLogTag, "Restore dongle audio device control policy");
  manager_->MonitorDevice(dongle, nullptr);
  if (manager_->GetDefaultDeviceId() == dongle) manager_->SetDefaultDeviceById(saved.id);
}

std::string TamselDeviceControlPolicy::GetId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dongle_id_;
}

float TamselDeviceControlPolicy::GetVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return volume_;
}

bool TamselDeviceControlPolicy::IsMute() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mute_;
}

}  // namespace audiosource
