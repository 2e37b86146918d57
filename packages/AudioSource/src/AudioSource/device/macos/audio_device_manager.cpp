#include "AudioSource/device/macos/audio_device_manager.h"

#include <optional>

#include "AudioSource/device/macos/device_id.h"
#include "kvlog/log_fmt.h"
#include "platform/audio/audio_hal.h"
#include "platform/notification_center.h"

namespace audiosource {
namespace {

using platform::AudioObjectId;
using platform::AudioPropertyAddress;
namespace sel = platform::audio_selector;
namespace scope = platform::audio_scope;

std::optional<AudioObjectId> ParseId(const std::string& id) { return ParseDeviceId(id); }

template <typename T>
int32_t Read(platform::AudioHal& hal, AudioObjectId object, uint32_t selector, T* value,
             uint32_t scope_id = scope::kGlobal) {
  uint32_t size = sizeof(T);
  return hal.GetPropertyData(object, AudioPropertyAddress{selector, scope_id, 0}, 0, nullptr, &size, value);
}

template <typename T>
int32_t Write(platform::AudioHal& hal, AudioObjectId object, uint32_t selector, const T& value) {
  return hal.SetPropertyData(object, AudioPropertyAddress{selector, scope::kGlobal, 0}, 0, nullptr, sizeof(T),
                             &value);
}

std::vector<AudioObjectId> ReadIdList(platform::AudioHal& hal, AudioObjectId object, uint32_t selector,
                                      uint32_t scope_id) {
  AudioPropertyAddress address{selector, scope_id, 0};
  uint32_t size = 0;
  if (hal.GetPropertyDataSize(object, address, 0, nullptr, &size) != 0) {
    KVLOGE("AUDIO_SOURCE", "Failed to read size of property {} for device/object {}", selector, object);
    return {};
  }
  if (size == 0) return {};
  std::vector<AudioObjectId> ids(size / sizeof(AudioObjectId));
  if (ids.empty()) return {};
  uint32_t got = static_cast<uint32_t>(ids.size() * sizeof(AudioObjectId));
  if (hal.GetPropertyData(object, address, 0, nullptr, &got, ids.data()) != 0) {
    KVLOGE("AUDIO_SOURCE", "Failed to read object IDs from property {} for device/object {}", selector, object);
    return {};
  }
  ids.resize(got / sizeof(AudioObjectId));
  return ids;
}

AudioObjectId GetAudioObjectByClassID(platform::AudioHal& hal, AudioObjectId device, uint32_t class_id) {
  for (AudioObjectId control : ReadIdList(hal, device, sel::kControlList, scope::kOutput)) {
    uint32_t cls = 0;
    if (Read(hal, control, sel::kClass, &cls) == 0 && cls == class_id) return control;
  }
  return 0;
}

}  // namespace

class AudioDeviceManager::AudioDeviceManagerImpl {
 public:
  bool IsInputDevice(AudioObjectId device) {
    auto hal = platform::CurrentAudioHal();
    bool input = false;
    for (AudioObjectId stream : GetAudioObjectIDs(device, sel::kStreams)) {
      uint32_t direction = 0;
      if (Read(*hal, stream, sel::kStreamDirection, &direction) != 0) continue;
      if (direction == 1) input = true;
    }
    return input;
  }

  std::vector<AudioObjectId> GetAudioObjectIDs(AudioObjectId object, uint32_t selector) {
    return ReadIdList(*platform::CurrentAudioHal(), object, selector, scope::kGlobal);
  }
};

AudioDeviceManager::AudioDeviceManager() : impl_(new AudioDeviceManagerImpl) {}

AudioDeviceManager::~AudioDeviceManager() { delete impl_; }

bool AudioDeviceManager::Init() { return true; }

std::string AudioDeviceManager::FindDeviceIdByHardwareId(const std::string& uid) {
  auto hal = platform::CurrentAudioHal();
  AudioObjectId device = 0;
  uint32_t size = sizeof(device);
  int32_t status = hal->GetPropertyData(platform::kAudioSystemObjectId, {sel::kTranslateUidToDevice, scope::kGlobal, 0},
                                        static_cast<uint32_t>(uid.size()), uid.data(), &size, &device);
  if (status != 0 || device == 0) return "";
  return std::to_string(device);
}

std::string AudioDeviceManager::FindDeviceIdByDeviceName(const std::string& text, bool input) {
  auto hal = platform::CurrentAudioHal();
  for (AudioObjectId device : impl_->GetAudioObjectIDs(platform::kAudioSystemObjectId, sel::kDevices)) {
    char name[64] = {};
    uint32_t size = sizeof(name);
    if (hal->GetPropertyData(device, {sel::kDeviceName, scope::kGlobal, 0}, 0, nullptr, &size, name) != 0) continue;
    name[sizeof(name) - 1] = '\0';
    if (std::string(name).find(text) != std::string::npos && impl_->IsInputDevice(device) == input) {
      return std::to_string(device);
    }
  }
  return "";
}

std::string AudioDeviceManager::GetDefaultDeviceId() {
  auto hal = platform::CurrentAudioHal();
  AudioObjectId device = 0;
  if (Read(*hal, platform::kAudioSystemObjectId, sel::kDefaultOutputDevice, &device) != 0) device = 0;
  return std::to_string(device);
}

void AudioDeviceManager::SetDefaultDeviceById(const std::string& id) {
  if (id.empty()) return;
  if (GetDefaultDeviceId() == id) return;
  auto device = ParseId(id);
  if (!device) return;
  int32_t status = Write(*platform::CurrentAudioHal(), platform::kAudioSystemObjectId, sel::kDefaultOutputDevice,
                         *device);
  if (status != 0) KVLOGE("AUDIO_SOURCE", "Fail to SetDefaultDeviceById({}): {}", id, status);
}

AudioDeviceManager::DeviceInfo AudioDeviceManager::GetDeviceInfo(const std::string& id) const {
  DeviceInfo info;
  info.id = id;
  auto device = ParseId(id);
  if (!device) return info;
  auto hal = platform::CurrentAudioHal();
  if (AudioObjectId volume = GetAudioObjectByClassID(*hal, *device, platform::audio_class::kVolumeControl)) {
    float v = 0.0f;
    if (Read(*hal, volume, sel::kScalarValue, &v) == 0) info.volume = v;
  }
  if (AudioObjectId mute = GetAudioObjectByClassID(*hal, *device, platform::audio_class::kMuteControl)) {
    uint32_t m = 0;
    if (Read(*hal, mute, sel::kBooleanValue, &m) == 0) info.mute = m != 0;
  }
  return info;
}

void AudioDeviceManager::SetVolume(const std::string& id, float volume) {
  auto device = ParseId(id);
  if (!device) return;
  KVLOGI("AUDIO_SOURCE", "set volume: {}, device_id: {}", volume, *device);
  auto hal = platform::CurrentAudioHal();
  AudioObjectId control = GetAudioObjectByClassID(*hal, *device, platform::audio_class::kVolumeControl);
  Write(*hal, control, sel::kScalarValue, volume);
}

void AudioDeviceManager::SetMute(const std::string& id, bool mute) {
  auto device = ParseId(id);
  if (!device) return;
  auto hal = platform::CurrentAudioHal();
  AudioObjectId control = GetAudioObjectByClassID(*hal, *device, platform::audio_class::kMuteControl);
  Write(*hal, control, sel::kBooleanValue, uint32_t(mute ? 1 : 0));
}

void AudioDeviceManager::SetVisible(const std::string& id, bool visible) {
  auto device = ParseId(id);
  if (!device) return;
  Write(*platform::CurrentAudioHal(), *device, sel::kHidden, int32_t(visible ? 0 : 1));
}

void AudioDeviceManager::MonitorDevice(const std::string&, std::shared_ptr<IMonitor>) {}

void PostAudioNotification(const std::string& name, const std::map<std::string, std::string>& values) {
  if (name.empty()) return;
  platform::Notification notification;
  notification.name = name;
  if (!values.empty()) {
    std::map<std::string, std::string> info;
    for (const auto& [key, value] : values) {
      if (!key.empty() && !value.empty()) info[key] = value;
    }
    notification.user_info = std::move(info);
  }
  platform::NotificationCenter::Default().Post(notification);
}

}  // namespace audiosource
