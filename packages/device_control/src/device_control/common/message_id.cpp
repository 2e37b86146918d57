#include "device_control/common/message_id.h"

#include <fmt/format.h>

namespace vexa {
namespace ctrl {

namespace {

std::string Unknown(const char* prefix, uint32_t id) { return fmt::format("{} Unknown message id{}", prefix, id); }

}  // namespace

std::string GetDesc(MicMessageId id) {
  switch (id) {
    case MicMessageId::kQueryDeviceInfos: return "[CtrlMic] QueryDeviceInfos";
    case MicMessageId::kDeviceInfosChanged: return "[CtrlMic] DeviceInfosChanged";
    case MicMessageId::kSetDefaultDevice: return "[CtrlMic] SetDefaultDevice";
    case MicMessageId::kSetMute: return "[CtrlMic] SetMute";
    case MicMessageId::kStartCheckVolume: return "[CtrlMic] StartCheckVolume";
    case MicMessageId::kStopCheckVolume: return "[CtrlMic] StopCheckVolume";
  }
  return Unknown("[CtrlMic]", static_cast<uint32_t>(id));
}

std::string GetDesc(SpeakerMessageId id) {
  switch (id) {
    case SpeakerMessageId::kQueryDeviceInfos: return "[CtrlSpeaker] QueryDeviceInfos";
    case SpeakerMessageId::kDeviceInfosChanged: return "[CtrlSpeaker] DeviceInfosChanged";
    case SpeakerMessageId::kSetDefaultDevice: return "[CtrlSpeaker] SetDefaultDevice";
    case SpeakerMessageId::kSetMute: return "[CtrlSpeaker] SetMute";
    case SpeakerMessageId::kSetVolume: return "[CtrlSpeaker] SetVolume";
  }
  return Unknown("[CtrlSpeaker]", static_cast<uint32_t>(id));
}

std::string GetDesc(CameraMessageId id) {
  switch (id) {
    case CameraMessageId::kQueryDeviceInfos: return "[CtrlCamera] QueryDeviceInfos";
    case CameraMessageId::kDeviceInfosChanged: return "[CtrlCamera] DeviceInfosChanged";
    case CameraMessageId::kQuerySupportedPtzModes: return "[CtrlCamera] QuerySupportedPtzModes";
    case CameraMessageId::kQueryPtzMode: return "[CtrlCamera] QueryPtzMode";
    case CameraMessageId::kSetPtzMode: return "[CtrlCamera] SetPtzMode";
    case CameraMessageId::kCurrentPtzModeChanged: return "[CtrlCamera] CurrentPtzModeChanged";
    case CameraMessageId::kSupportedPtzModesChanged: return "[CtrlCamera] SupportedPtzModesChanged";
    case CameraMessageId::kSetEnable: return "[CtrlCamera] SetEnable";
    case CameraMessageId::kGetPreviewOpened: return "[CtrlCamera] GetPreviewOpened";
    case CameraMessageId::kSetPreviewOpened: return "[CtrlCamera] SetPreviewOpened";
    case CameraMessageId::kGetPresets: return "[CtrlCamera] GetPresets";
    case CameraMessageId::kSetPreset: return "[CtrlCamera] SetPreset";
    case CameraMessageId::kPresetsChanged: return "[CtrlCamera] PresetsChanged";
    case CameraMessageId::kPreviewOpenedChanged: return "[CtrlCamera] PreviewOpenedChanged";
  }
  return Unknown("[CtrlCamera]", static_cast<uint32_t>(id));
}

std::string GetDesc(MiscMessageId id) {
  switch (id) {
    case MiscMessageId::kClickHome: return "ClickHome";
    case MiscMessageId::kShutDown: return "ShutDown";
    case MiscMessageId::kGetScreenShot: return "GetScreenShot";
  }
  return Unknown("[CtrlMisc]", static_cast<uint32_t>(id));
}

std::string GetDesc(UdiMessageId id) {
  switch (id) {
    case UdiMessageId::kGet: return "[CtrlUdi] Get";
    case UdiMessageId::kSet: return "[CtrlUdi] Set";
    case UdiMessageId::kStartListen: return "[CtrlUdi] StartListen";
    case UdiMessageId::kStopListen: return "[CtrlUdi] StopListen";
    case UdiMessageId::kNotify: return "[CtrlUdi] Notify";
  }
  return Unknown("[CtrlUdi]", static_cast<uint32_t>(id));
}

}  // namespace ctrl
}  // namespace vexa
