#include "audio_device_manager.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "driver_manager/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/audio/audio_hal.h"

namespace driver_manager {
namespace {


using platform::AudioObjectId;
using platform::AudioPropertyAddress;
namespace sel = platform::audio_selector;
namespace scope = platform::audio_scope;

// A whole decimal number that fits 32 bits, else nothing.
std::optional<uint32_t> ParseId(const std::string& text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
  }
  if (value > UINT32_MAX) return std::nullopt;
  return uint32_t(value);
}

bool AudioDeviceGetUINT32Proprty(AudioObjectId object, uint32_t selector, uint32_t* out) {
  uint32_t size = sizeof(*out);
  AudioPropertyAddress address{selector, scope::kGlobal, 0};
  return platform::CurrentAudioHal()->GetPropertyData(object, address, 0, nullptr, &size, out) == 0 &&
         size == sizeof(*out);
}

std::vector<AudioObjectId> GetAudioDeviceControlList(AudioObjectId device) {
  auto hal = platform::CurrentAudioHal();
  AudioPropertyAddress address{sel::kControlList, scope::kOutput, 0};
  uint32_t size = 0;
  if (hal->GetPropertyDataSize(device, address, 0, nullptr, &size) != 0 || size < sizeof(AudioObjectId)) return {};
  std::vector<AudioObjectId> controls(size / sizeof(AudioObjectId));
  size = uint32_t(controls.size() * sizeof(AudioObjectId));
  if (hal->GetPropertyData(device, address, 0, nullptr, &size, controls.data()) != 0) return {};
  controls.resize(size / sizeof(AudioObjectId));
  return controls;
}

uint32_t GetAudioClassID(AudioObjectId object) {
  uint32_t cls = 0;
  return AudioDeviceGetUINT32Proprty(object, sel::kClass, &cls) ? cls : 0;
}

AudioObjectId GetAudioObjectByClassID(AudioObjectId device, uint32_t class_id) {
  for (AudioObjectId control : GetAudioDeviceControlList(device)) {
    if (GetAudioClassID(control) == class_id) return control;
  }
  return 0;
}

uint32_t DefaultSelector(bool input) { return input ? sel::kDefaultInputDevice : sel::kDefaultOutputDevice; }

}  // namespace

class AudioDeviceManager::AudioDeviceManagerImpl {
 public:
  bool SetDefaultDeviceById(const std::string& device_id, bool input) {
    if (device_id.empty()) return false;
    if (GetDefaultDeviceId(input) == device_id) return true;
    auto id = ParseId(device_id);
    if (!id) {
      KVLOGE(kLogTag, "Fail to SetDefaultDeviceById({}): {}", device_id, "not a device id");
      return false;
    }
    AudioPropertyAddress address{DefaultSelector(input), scope::kGlobal, 0};
    int32_t status = platform::CurrentAudioHal()->SetPropertyData(platform::kAudioSystemObjectId, address, 0,
                                                                   nullptr, sizeof(*id), &*id);
    if (status != 0) KVLOGE(kLogTag, "Fail to SetDefaultDeviceById({}): {}", device_id, status);
    return status == 0;
  }

  std::string GetDefaultDeviceId(bool input) {
    uint32_t id = 0;
    if (!AudioDeviceGetUINT32Proprty(platform::kAudioSystemObjectId, DefaultSelector(input), &id)) id = 0;
    return std::to_string(id);
  }

  float GetVolume(uint32_t device) const {
    AudioObjectId control = GetAudioObjectByClassID(device, platform::audio_class::kVolumeControl);
    if (control == 0) return 0.0f;
    float volume = 0.0f;
    uint32_t size = sizeof(volume);
    AudioPropertyAddress address{sel::kScalarValue, scope::kGlobal, 0};
    if (platform::CurrentAudioHal()->GetPropertyData(control, address, 0, nullptr, &size, &volume) != 0) return 0.0f;
    return volume;
  }

  bool IsMute(uint32_t device) const {
    AudioObjectId control = GetAudioObjectByClassID(device, platform::audio_class::kMuteControl);
    if (control == 0) return false;
    uint32_t value = 0;
    if (!AudioDeviceGetUINT32Proprty(control, sel::kBooleanValue, &value)) return false;
    return value != 0;
  }

  AudioDeviceInfo GetDeviceInfo(const std::string& device_id) const {
    AudioDeviceInfo info;
    info.id = device_id;
    auto id = ParseId(device_id);
    if (!id) return info;
    info.volume = GetVolume(*id);
    info.mute = IsMute(*id);
    return info;
  }

  void SetVolume(const std::string& device_id, float volume) {
    if (device_id.empty()) return;
    auto id = ParseId(device_id);
    if (!id) return;
    AudioObjectId control = GetAudioObjectByClassID(*id, platform::audio_class::kVolumeControl);
    KVLOGI(kLogTag, "set volume: {}, device_id: {}", volume, device_id);
    if (control == 0) return;
    AudioPropertyAddress address{sel::kScalarValue, scope::kGlobal, 0};
    platform::CurrentAudioHal()->SetPropertyData(control, address, 0, nullptr, sizeof(volume), &volume);
  }
};

AudioDeviceManager::AudioDeviceManager() : impl_(std::make_unique<AudioDeviceManagerImpl>()) {}
AudioDeviceManager::~AudioDeviceManager() = default;

bool AudioDeviceManager::SetDefaultDeviceById(const std::string& device_id, bool input) {
  return impl_->SetDefaultDeviceById(device_id, input);
}
std::string AudioDeviceManager::GetDefaultDeviceId(bool input) { return impl_->GetDefaultDeviceId(input); }
AudioDeviceInfo AudioDeviceManager::GetDeviceInfo(const std::string& device_id) const {
  return impl_->GetDeviceInfo(device_id);
}
void AudioDeviceManager::SetVolume(const std::string& device_id, float volume) { impl_->SetVolume(device_id, volume); }

}  // namespace driver_manager
