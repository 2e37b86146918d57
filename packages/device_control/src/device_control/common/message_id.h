// Message ids of the controllers' control pipes and their description texts.
#pragma once

#include <cstdint>
#include <string>

namespace vexa {
namespace ctrl {

enum class MicMessageId : uint32_t {
  kQueryDeviceInfos = 1,
  kDeviceInfosChanged = 2,
  kSetDefaultDevice = 3,
  kSetMute = 4,
  kStartCheckVolume = 5,
  kStopCheckVolume = 6,
};

enum class SpeakerMessageId : uint32_t {
  kQueryDeviceInfos = 1,
  kDeviceInfosChanged = 2,
  kSetDefaultDevice = 3,
  kSetMute = 4,
  kSetVolume = 5,
};

enum class CameraMessageId : uint32_t {
  kQueryDeviceInfos = 1,
  kDeviceInfosChanged = 2,
  kQuerySupportedPtzModes = 3,
  kQueryPtzMode = 4,
  kSetPtzMode = 5,
  kCurrentPtzModeChanged = 6,
  kSupportedPtzModesChanged = 7,
  kSetEnable = 8,
  kGetPreviewOpened = 9,
  kSetPreviewOpened = 10,
  kGetPresets = 11,
  kSetPreset = 12,
  kPresetsChanged = 13,
  kPreviewOpenedChanged = 14,
};

enum class MiscMessageId : uint32_t {
  kClickHome = 0,
  kShutDown = 1,
  kGetScreenShot = 2,
};

enum class UdiMessageId : uint32_t {
  kGet = 1,
  kSet = 2,
  kStartListen = 3,
  kStopListen = 4,
  kNotify = 5,
};

std::string GetDesc(MicMessageId id);
std::string GetDesc(SpeakerMessageId id);
std::string GetDesc(CameraMessageId id);
std::string GetDesc(MiscMessageId id);
std::string GetDesc(UdiMessageId id);

}  // namespace ctrl
}  // namespace vexa
