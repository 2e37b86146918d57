#include "virtual_device/utils/virtual_device_manager/audio_device_manager.h"

#include <optional>

#include "kvlog/log_fmt.h"
#include "platform/audio/audio_hal.h"
#include "virtual_device/log_tag.h"
#include "virtual_device/virtual_audio_device/virtual_audio_driver.h"

namespace virtual_device_manager {
namespace {

using platform::AudioObjectId;
using platform::AudioPropertyAddress;
using virtual_device::kLogTag;
namespace sel = platform::audio_selector;

// A whole decimal number that fits 32 bits, else nothing.
std::optional<AudioObjectId> ParseId(const std::string& text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
  }
  if (value > UINT32_MAX) return std::nullopt;
  return AudioObjectId(value);
}

AudioPropertyAddress Global(uint32_t selector) { return {selector, platform::audio_scope::kGlobal, 0}; }

uint32_t DefaultSelector(bool input) { return input ? sel::kDefaultInputDevice : sel::kDefaultOutputDevice; }

int32_t WriteInt32(const std::string& id, uint32_t selector, int32_t value) {
  auto object = ParseId(id);
  if (!object) return platform::audio_status::kBadObject;
  return platform::CurrentAudioHal()->SetPropertyData(*object, Global(selector), 0, nullptr, sizeof(value), &value);
}

}  // namespace

class AudioDeviceManager::AudioDeviceManagerImpl {
 public:
  std::string FindDeviceIdByHardwareId(const std::string& uid) {
    AudioObjectId id = 0;
    uint32_t size = sizeof(id);
    int32_t status = platform::CurrentAudioHal()->GetPropertyData(
        platform::kAudioSystemObjectId, Global(sel::kTranslateUidToDevice), uint32_t(uid.size()), uid.data(), &size,
        &id);
    if (status != 0 || size != sizeof(id) || id == 0) {
      KVLOGE(kLogTag, "Fail to Find Device by HardwareId({}): {}", uid, status);
      return "";
    }
    return std::to_string(id);
  }

  bool SetDefaultDeviceById(const std::string& id, bool input) {
    if (id.empty()) return false;
    auto object = ParseId(id);
    int32_t status = platform::audio_status::kBadObject;
    if (object) {
      status = platform::CurrentAudioHal()->SetPropertyData(platform::kAudioSystemObjectId,
                                                            Global(DefaultSelector(input)), 0, nullptr,
                                                            sizeof(*object), &*object);
    }
    if (status != 0) {
      KVLOGE(kLogTag, "Fail to SetDefaultDeviceById({}, {}): {}", id, input, status);
    } else {
      KVLOGI(kLogTag, "success to SetDefaultDeviceById({}, {})", id, input);
    }
    return status == 0;
  }

  std::string GetDefaultDeviceId(bool input) {
    AudioObjectId id = 0;
    uint32_t size = sizeof(id);
    if (platform::CurrentAudioHal()->GetPropertyData(platform::kAudioSystemObjectId, Global(DefaultSelector(input)),
                                                     0, nullptr, &size, &id) != 0 ||
        size != sizeof(id)) {
      id = 0;
    }
    std::string text = std::to_string(id);
    KVLOGI(kLogTag, "success to GetDefaultDeviceId({}, {})", text, input);
    return text;
  }

  bool SetVisible(const std::string& id, bool visible) {
    if (id.empty()) return false;
    int32_t status = WriteInt32(id, virtual_device::audio_driver::kHideProperty, visible ? 0 : 1);
    KVLOGI(kLogTag, "Set AudioDevice({}) property: visible = {}, status = {}", id, visible, status);
    return status == 0;
  }

  bool GetInputDevicePort(const std::string& id, uint16_t& port) {
    if (id.empty()) return false;
    auto object = ParseId(id);
    int32_t value = 0;
    uint32_t size = sizeof(value);
    int32_t status = platform::audio_status::kBadObject;
    if (object) {
      status = platform::CurrentAudioHal()->GetPropertyData(
          *object, Global(virtual_device::audio_driver::kPortProperty), 0, nullptr, &size, &value);
      if (status == 0 && size != sizeof(value)) status = platform::audio_status::kBadPropertySize;
    }
    if (status != 0) {
      KVLOGE(kLogTag, "GetInputDevicePort failed, status = {}", status);
      return false;
    }
    if (value == 0) return false;
    KVLOGI(kLogTag, "Get Input Device Port = {}", value);
    port = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
    return true;
  }

  bool ClearInputDeviceAudioData(const std::string& id) {
    if (id.empty()) return false;
    int32_t status = WriteInt32(id, virtual_device::audio_driver::kClearProperty, 1);
    KVLOGI(kLogTag, "Set AudioDevice({}) property: clear input audio data, status = {}", id, status);
    return status == 0;
  }

  bool UseDriverDevice(const std::string& uid, bool in_use) {
    const int32_t status = platform::CurrentAudioHal()->UseDriverDevice(uid, in_use);
    if (status != 0) KVLOGE(kLogTag, "Fail to {} driver device {}: {}", in_use ? "open" : "close", uid, status);
    return status == 0;
  }
};

AudioDeviceManager::AudioDeviceManager() : impl_(std::make_unique<AudioDeviceManagerImpl>()) {}
AudioDeviceManager::~AudioDeviceManager() = default;

std::string AudioDeviceManager::FindDeviceIdByHardwareId(const std::string& uid) {
  return impl_->FindDeviceIdByHardwareId(uid);
}
bool AudioDeviceManager::SetDefaultDeviceById(const std::string& id, bool input) {
  return impl_->SetDefaultDeviceById(id, input);
}
std::string AudioDeviceManager::GetDefaultDeviceId(bool input) { return impl_->GetDefaultDeviceId(input); }
bool AudioDeviceManager::SetVisible(const std::string& id, bool visible) { return impl_->SetVisible(id, visible); }
bool AudioDeviceManager::GetInputDevicePort(const std::string& id, uint16_t& port) {
  return impl_->GetInputDevicePort(id, port);
}
bool AudioDeviceManager::ClearInputDeviceAudioData(const std::string& id) {
  return impl_->ClearInputDeviceAudioData(id);
}
bool AudioDeviceManager::UseDriverDevice(const std::string& uid, bool in_use) {
  return impl_->UseDriverDevice(uid, in_use);
}

}  // namespace virtual_device_manager
