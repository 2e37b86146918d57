// Handle of a microphone session: runs every call on the session's Core unit
// and forwards the session's notices to the listener.
#pragma once

#include <memory>
#include <vector>

#include "byod/client/mic/i_mic_session.h"
#include "byod/common/observer_base.h"

namespace vexa {
namespace byod {
namespace client {

class MicSessionInternal;

class MicSessionImpl : public IMicSession, public ObserverBase {
 public:
  explicit MicSessionImpl(std::weak_ptr<MicSessionInternal> session);
  ~MicSessionImpl() override;

  DeviceId Id() const override { return id_; }
  DeviceInfo GetDeviceInfo() const override;
  // The handlers are connected once per handle; later calls replace the listener.
  void SetListener(std::shared_ptr<IListener> listener) override;
  void Start(AudioCodec codec) override;
  void Stop() override;
  std::vector<AudioCodec> GetSupportedCodecs() const override;
  DeviceSessionState GetState() const override;

 private:
  std::shared_ptr<MicSessionInternal> Lock() const;
  void ConnectSlot(MicSessionInternal& session);
  void OnStarted();
  void OnStopped();
  void OnError(ErrorCode code);
  void OnData(bool& handled, const std::shared_ptr<std::vector<uint8_t>>& data, uint64_t timestamp);

  std::weak_ptr<MicSessionInternal> session_;
  DeviceId id_;
  std::shared_ptr<IListener> listener_;
  bool connected_ = false;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
