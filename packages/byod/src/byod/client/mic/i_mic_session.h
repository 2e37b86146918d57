// The SDK's handle of one panel microphone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "byod/client/common/device_session_state.h"
#include "byod/common/byod_types.h"

namespace vexa {
namespace byod {
namespace client {

class IMicSession {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    // On the External work unit.
    virtual void OnStarted(const PcmFormat& format, AudioCodec codec) = 0;
    virtual void OnStopped() = 0;
    virtual void OnError(ErrorCode code) = 0;
    // At once on the Core work unit: hand the packet on without blocking and
    // without calling back into the session.
    virtual void OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) = 0;
  };

  virtual ~IMicSession() = default;
  virtual DeviceId Id() const = 0;
  virtual DeviceInfo GetDeviceInfo() const = 0;
  virtual void SetListener(std::shared_ptr<IListener> listener) = 0;
  virtual void Start(AudioCodec codec) = 0;
  virtual void Stop() = 0;
  virtual std::vector<AudioCodec> GetSupportedCodecs() const = 0;
  virtual DeviceSessionState GetState() const = 0;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
