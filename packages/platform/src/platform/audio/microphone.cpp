#include "platform/audio/microphone.h"

#include <vector>

#include "platform/audio/audio_hal.h"

namespace platform {

namespace {

std::vector<uint32_t> ReadIds(AudioHal& hal, AudioObjectId object, uint32_t selector) {
  const AudioPropertyAddress address{selector, audio_scope::kGlobal, 0};
  uint32_t size = 0;
  if (hal.GetPropertyDataSize(object, address, 0, nullptr, &size) != audio_status::kOk) return {};
  std::vector<uint32_t> ids(size / sizeof(uint32_t));
  if (ids.empty()) return {};
  size = uint32_t(ids.size() * sizeof(uint32_t));
  if (hal.GetPropertyData(object, address, 0, nullptr, &size, ids.data()) != audio_status::kOk) return {};
  ids.resize(size / sizeof(uint32_t));
  return ids;
}

bool ReadUid(AudioHal& hal, AudioObjectId device, std::string* uid) {
  const AudioPropertyAddress address{audio_selector::kDeviceUid, audio_scope::kGlobal, 0};
  uint32_t size = 0;
  if (hal.GetPropertyDataSize(device, address, 0, nullptr, &size) != audio_status::kOk) return false;
  std::vector<char> text(size + 1, '\0');
  size = uint32_t(text.size());
  if (hal.GetPropertyData(device, address, 0, nullptr, &size, text.data()) != audio_status::kOk) return false;
  text.back() = '\0';
  *uid = text.data();
  return true;
}

bool HasInputStream(AudioHal& hal, AudioObjectId device) {
  for (uint32_t stream : ReadIds(hal, device, audio_selector::kStreams)) {
    uint32_t direction = 0;
    uint32_t size = sizeof(direction);
    const AudioPropertyAddress address{audio_selector::kStreamDirection, audio_scope::kGlobal, 0};
    if (hal.GetPropertyData(stream, address, 0, nullptr, &size, &direction) == audio_status::kOk &&
        size == sizeof(direction) && direction == 1) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsSuiteVirtualDeviceUid(const std::string& uid) {
  return uid == "ZentorAudioDevice_UID" || uid == "ZentorAudioDevice2_UID";
}

bool HasMicrophone() {
  auto hal = CurrentAudioHal();
  if (!hal) return false;
  for (AudioObjectId device : ReadIds(*hal, kAudioSystemObjectId, audio_selector::kDevices)) {
    std::string uid;
    if (!ReadUid(*hal, device, &uid) || IsSuiteVirtualDeviceUid(uid)) continue;
    if (HasInputStream(*hal, device)) return true;
  }
  return false;
}

}  // namespace platform
