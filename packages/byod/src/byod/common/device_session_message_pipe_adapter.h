// A device session's view of the session's shared control pipe: sent
// messages carry "deviceId", received ones reach it only when theirs matches.
#pragma once

#include <map>
#include <memory>

#include "byod/common/i_device_session_message_pipe.h"

namespace vexa {
namespace v1 {
class ControlPipe;
}  // namespace v1

namespace byod {

class DeviceSessionMessagePipeAdapter : public IDeviceSessionMessagePipe {
 public:
  DeviceSessionMessagePipeAdapter(std::shared_ptr<vexa::v1::ControlPipe> pipe, DeviceId deviceId);

  uint32_t GetPid() const override;
  // Stored here; the shared pipe is not touched.
  void Register(MessageId id, vexa::v1::Life* owner, Handler handler) override;
  void Send(MessageId id, const nlohmann::json& content) override;

  // Incoming side, called by the manager. Errors are logged, never thrown.
  void OnMessage(MessageId id, const nlohmann::json& content);

  DeviceId GetDeviceId() const { return device_id_; }

 private:
  std::shared_ptr<vexa::v1::ControlPipe> pipe_;
  DeviceId device_id_;
  std::map<MessageId, Handler> handlers_;
};

}  // namespace byod
}  // namespace vexa
