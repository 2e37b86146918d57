// Handle of a camera session: runs every call on the session's Core unit,
// re-posts notices to External and hands frames to the listener.
#pragma once

#include <memory>
#include <vector>

#include "byod/client/camera/i_camera_session.h"
#include "byod/common/observer_base.h"

namespace vexa {
namespace byod {
namespace client {

class CameraSessionInternal;

class CameraSessionImpl : public ICameraSession, public ObserverBase {
 public:
  explicit CameraSessionImpl(std::weak_ptr<CameraSessionInternal> session);
  ~CameraSessionImpl() override;

  DeviceId Id() const override { return id_; }
  DeviceInfo GetDeviceInfo() const override;
  // The handlers are connected once per handle; later calls replace the listener.
  void SetListener(std::shared_ptr<IListener> listener) override;
  void Start(const CameraCapability& capability) override;
  void Stop() override;
  void RequestKeyFrame() override;
  std::vector<CameraCapability> GetCapabilities() const override;
  DeviceSessionState GetState() const override;

 private:
  std::shared_ptr<CameraSessionInternal> Lock() const;
  void OnStarted();
  void OnStopped();
  void OnError(ErrorCode code);
  void OnData(bool& accepted, const std::shared_ptr<std::vector<uint8_t>>& data, uint64_t timestamp);

  std::weak_ptr<CameraSessionInternal> session_;
  DeviceId id_;
  std::shared_ptr<IListener> listener_;
  bool connected_ = false;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
