// The adapters of one client session over its shared control pipe.
#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "byod/common/device_session_message_pipe_adapter.h"

namespace vexa {
namespace byod {

class DeviceSessionMessagePipeAdapterManager {
 public:
  std::shared_ptr<DeviceSessionMessagePipeAdapter> Create(std::shared_ptr<vexa::v1::ControlPipe> pipe,
                                                          DeviceId deviceId);
  void Remove(const std::shared_ptr<DeviceSessionMessagePipeAdapter>& adapter);
  // Every adapter listed when the dispatch starts gets the message, also one
  // a handler removes meanwhile; one created meanwhile does not.
  void OnMessage(MessageId id, const nlohmann::json& content);

 private:
  std::vector<std::shared_ptr<DeviceSessionMessagePipeAdapter>> adapters_;
};

}  // namespace byod
}  // namespace vexa
