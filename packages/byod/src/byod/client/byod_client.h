// The client side of BYOD as one feature service of a transport session: it
// holds the client session of the current transport session, forwards its
// device-list changes to a listener and opens camera and microphone
// sessions. Every client call runs on the executor's Core unit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/camera/i_camera_session.h"
#include "byod/client/mic/i_mic_session.h"
#include "byod/common/byod_types.h"
#include "vexa/protocol/i_service.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace byod {
namespace client {

class ByodClient : public vexa::v1::IService {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    // On the External work unit, once per change of the panel's device list.
    virtual void OnDeviceListChanged(const std::vector<DeviceInfo>& devices) = 0;
  };

  // cameraTimings: the camera sessions' waits (defaults: production values).
  explicit ByodClient(std::shared_ptr<vexa::v1::Executor> executor, CameraSessionTimings cameraTimings = {});
  ~ByodClient() override;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override;

  // A null listener installs the logging null listener.
  void SetListener(std::shared_ptr<IListener> listener);
  std::vector<DeviceInfo> GetDeviceList() const;
  std::unique_ptr<ICameraSession> CreateCameraSession(DeviceId id);
  std::unique_ptr<IMicSession> CreateMicSession(DeviceId id);

  class ByodClientImpl;

 private:
  std::shared_ptr<vexa::v1::Executor> executor_;
  std::unique_ptr<ByodClientImpl> impl_;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
