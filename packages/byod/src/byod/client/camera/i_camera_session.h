// The SDK's handle of one panel camera.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "byod/client/common/device_session_state.h"
#include "byod/common/byod_types.h"

namespace vexa {
namespace byod {
namespace client {

class ICameraSession {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    // On the External work unit.
    virtual void OnStarted() = 0;
    virtual void OnStopped() = 0;
    virtual void OnError(ErrorCode code) = 0;
    // On the camera sink thread, one frame at a time; false has the same
    // frame offered again after a short pause. It must not call back into
    // its session: a stop waits on Core while Core joins this thread.
    virtual bool OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) = 0;
  };

  virtual ~ICameraSession() = default;
  virtual DeviceId Id() const = 0;
  virtual DeviceInfo GetDeviceInfo() const = 0;
  virtual void SetListener(std::shared_ptr<IListener> listener) = 0;
  virtual void Start(const CameraCapability& capability) = 0;
  virtual void Stop() = 0;
  virtual void RequestKeyFrame() = 0;
  virtual std::vector<CameraCapability> GetCapabilities() const = 0;
  virtual DeviceSessionState GetState() const = 0;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
