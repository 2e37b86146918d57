// The BYOD feature: the receiver's cameras and microphones as the Mac's one
// virtual camera and one virtual microphone, with decoded previews for the
// application.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "byod/client/byod_client.h"
#include "byod/common/byod_types.h"
#include "orrin/controller/end_flag.h"
#include "orrin/listener/byod_client_listener.h"

namespace vexa::v1 {
class Vexa;
}

namespace virtual_device {
class VirtualCameraDevice;
class VirtualMicrophoneDevice;
}  // namespace virtual_device

namespace kvs {

std::vector<utils::BYODDeviceInfo> GetByodInfoFromByod(const std::vector<vexa::byod::DeviceInfo>& devices);
// Keeps the "h264" modes, 1280 x 720 first, then 1920 x 1080, then the rest.
void FilterSupportCamera(std::vector<vexa::byod::CameraCapability>& capabilities);

class BYODClientObj : public std::enable_shared_from_this<BYODClientObj> {
 public:
  BYODClientObj();
  // Stops both sessions and both virtual devices.
  ~BYODClientObj();
  BYODClientObj(const BYODClientObj&) = delete;
  BYODClientObj& operator=(const BYODClientObj&) = delete;

  // Before Init: the end flag of the controller that owns the object.
  void SetEndFlag(EndFlag flag) { end_ = std::move(flag); }
  const EndFlag& GetEndFlag() const { return end_; }
  void Init(std::shared_ptr<IBYODClientListener> listener, std::weak_ptr<vexa::v1::Vexa> session);
  // The receiver devices this object can use, in the receiver's order.
  std::vector<utils::BYODDeviceInfo> QueryDeviceList();
  void Start(uint64_t device_id);
  void Stop(uint64_t device_id);
  bool IsReceiverSupport();
  // Ignored before the first camera start.
  void EnableRotation180(bool enable);
  // Whether decoded camera frames reach OnCameraDataUpdate.
  void SetEnableHookCameraData(bool enable);

 private:
  class BYODClientListener;
  class CameraDeviceListener;
  class BYODClientCameraSessionListener;
  class MicDeviceListener;
  class BYODClientMicSessionListener;

  void InitBYODClient();
  uint32_t GetTypeFromDeviceId(uint64_t device_id);
  int InitCameraDevice();
  int InitMicDevice();
  void StartCamera(uint64_t device_id);
  void StartMic(uint64_t device_id);
  std::string GetSessionId();

  // Session events; generation names the start that made the session. A
  // session replaced by a later start still reports to the application but
  // leaves the virtual device alone.
  void OnCameraStarted(uint64_t id);
  void OnCameraStopped(uint64_t id, uint64_t generation);
  void OnCameraError(uint64_t id, uint64_t generation, int code);
  bool OnCameraData(uint64_t generation, std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp);
  void OnMicStarted(uint64_t id, uint64_t generation, const vexa::byod::PcmFormat& format);
  void OnMicStopped(uint64_t id, uint64_t generation);
  void OnMicError(uint64_t id, uint64_t generation, int code);
  void OnMicData(uint64_t generation, std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp);

  std::shared_ptr<virtual_device::VirtualCameraDevice> Camera();
  std::shared_ptr<virtual_device::VirtualMicrophoneDevice> Mic();
  // The device when the generation is the current session's, else null.
  std::shared_ptr<virtual_device::VirtualCameraDevice> CameraOf(uint64_t generation);
  std::shared_ptr<virtual_device::VirtualMicrophoneDevice> MicOf(uint64_t generation);

  // Held while the device type is looked up, while a camera session's stop
  // stops the virtual camera and reports, and during destruction.
  std::mutex mutex_;
  EndFlag end_;
  std::weak_ptr<vexa::v1::Vexa> session_;
  std::shared_ptr<IBYODClientListener> listener_;
  // Shared with the camera's listener, which does not own the object.
  std::shared_ptr<std::atomic<bool>> hook_camera_data_ = std::make_shared<std::atomic<bool>>(true);
  std::shared_ptr<vexa::byod::client::ByodClient> byod_client_;
  // The devices and sessions below are replaced on the application's thread
  // while session and device threads read them: members_mutex_ guards them
  // and is never held across a call out.
  std::mutex members_mutex_;
  std::shared_ptr<virtual_device::VirtualMicrophoneDevice> virtual_mic_;
  std::shared_ptr<virtual_device::VirtualCameraDevice> virtual_camera_;
  std::shared_ptr<vexa::byod::client::ICameraSession> camera_session_;
  std::shared_ptr<vexa::byod::client::IMicSession> mic_session_;
  uint64_t camera_generation_ = 0;
  uint64_t mic_generation_ = 0;
};

}  // namespace kvs
