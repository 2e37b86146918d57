// The BYOD state of one transport session with a panel: the control pipe,
// the camera and microphone sink pipelines, the panel's device list, the
// clock-offset probe and the device sessions opened on its devices. Core
// unit only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/camera/i_camera_session.h"
#include "byod/client/camera/i_camera_sink_pipeline.h"
#include "byod/client/common/device_session_manager.h"
#include "byod/client/mic/i_mic_session.h"
#include "byod/client/mic/i_mic_sink_pipeline.h"
#include "byod/common/byod_types.h"
#include "byod/common/device_info_observer.h"
#include "byod/common/device_session_message_pipe_adapter_manager.h"
#include "byod/common/i_device_session_message_pipe.h"
#include "byod/common/observer_base.h"
#include "vexa/context/context.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace v1 {
class ControlPipe;
}  // namespace v1

namespace byod {

class NtpClient;

namespace client {

class ClientSession : public ObserverBase, public vexa::v1::Life {
 public:
  // The camera sessions' waits; the defaults are the production values.
  explicit ClientSession(CameraSessionTimings cameraTimings = {});
  ~ClientSession() override;

  Signal<const std::vector<DeviceInfo>&> deviceListChanged;

  std::string Init(const vexa::v1::Context& context);
  bool Setup(const std::string& text);
  void Close();
  std::vector<DeviceInfo> GetDeviceList() const;
  std::unique_ptr<ICameraSession> CreateCameraSession(DeviceId id);
  std::unique_ptr<IMicSession> CreateMicSession(DeviceId id);
  // Handler of 100 and 202: the list, then the camera modes.
  void OnDeviceListMessage(const nlohmann::json& content);

 private:
  bool InitControlPipe(uint32_t pid);
  void UpdateDeviceList(const nlohmann::json& content);
  void UpdateCapabilities(const nlohmann::json& content);
  static std::vector<CameraCapability> GetCompatibleCameraCapabilities();
  bool CheckDeviceSession(DeviceId id, DeviceType type);
  std::shared_ptr<IDeviceSessionMessagePipe> CreateDeviceSessionMessagePipe(DeviceId id);
  void RemoveDeviceSessionLatter(DeviceId id);
  void OnDeviceRemoved(const DeviceInfo& info);
  void PrintMicSupportedCodecs();
  // Sends the start request of a device on the control pipe, with its id.
  DeviceSessionInternal::SendRequest SendFunction(DeviceId id);
  // Removals and adapter clean-up once a device session has finished.
  void WatchFinished(DeviceSessionInternal& session, const std::shared_ptr<IDeviceSessionMessagePipe>& pipe);

  vexa::v1::Context context_;
  std::shared_ptr<vexa::v1::ControlPipe> controlPipe_;
  DeviceSessionMessagePipeAdapterManager adapterManager_;
  std::shared_ptr<ICameraSinkPipeline> cameraPipeline_;
  std::shared_ptr<IMicSinkPipeline> micPipeline_;
  std::shared_ptr<DeviceSessionManager> deviceSessions_;
  std::unique_ptr<DeviceInfoObserver> devices_;
  std::vector<AudioCodec> micSupportedCodecs_;
  std::unique_ptr<NtpClient> clockProbe_;
  CameraSessionTimings cameraTimings_;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
