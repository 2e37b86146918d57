// Private state of ByodClient; created, used and destroyed on Core.
#pragma once

#include <memory>
#include <string>

#include "byod/client/byod_client.h"
#include "byod/client/client_session.h"
#include "byod/common/features.h"

namespace vexa {
namespace byod {
namespace client {

class ByodClient::ByodClientImpl {
 public:
  explicit ByodClientImpl(CameraSessionTimings cameraTimings);
  ~ByodClientImpl();

  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context);
  bool SetupSession(const std::string& sessionId, const std::string& config);
  void Disconnect(const std::string& sessionId);
  void Shutdown();
  void SetListener(std::shared_ptr<ByodClient::IListener> listener);
  std::vector<DeviceInfo> GetDeviceList() const;
  std::unique_ptr<ICameraSession> CreateCameraSession(DeviceId id);
  std::unique_ptr<IMicSession> CreateMicSession(DeviceId id);
  const Features& GetFeatures() const { return features_; }

 private:
  std::shared_ptr<ByodClient::IListener> listener_;
  std::string sessionId_;
  std::unique_ptr<ClientSession> session_;
  Features features_;
  CameraSessionTimings cameraTimings_;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
