// A device session's own control pipe.
#pragma once

#include <memory>

#include "byod/common/i_device_session_message_pipe.h"

namespace vexa {
namespace v1 {
class ControlPipe;
}  // namespace v1

namespace byod {

class DeviceSessionMessagePipe : public IDeviceSessionMessagePipe {
 public:
  explicit DeviceSessionMessagePipe(std::shared_ptr<vexa::v1::ControlPipe> pipe);

  uint32_t GetPid() const override;
  void Register(MessageId id, vexa::v1::Life* owner, Handler handler) override;
  void Send(MessageId id, const nlohmann::json& content) override;

 private:
  std::shared_ptr<vexa::v1::ControlPipe> pipe_;
};

}  // namespace byod
}  // namespace vexa
