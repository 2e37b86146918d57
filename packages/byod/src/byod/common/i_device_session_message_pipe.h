// The message channel of one device session.
#pragma once

#include <cstdint>
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "byod/common/byod_types.h"

namespace vexa {
namespace v1 {
class Life;
}  // namespace v1

namespace byod {

class IDeviceSessionMessagePipe {
 public:
  using Handler = std::function<void(const nlohmann::json&)>;

  virtual ~IDeviceSessionMessagePipe() = default;
  virtual uint32_t GetPid() const = 0;
  // Replaces an earlier handler of the id. With an owner, the handler is
  // skipped once the owner has been destroyed.
  virtual void Register(MessageId id, vexa::v1::Life* owner, Handler handler) = 0;
  virtual void Send(MessageId id, const nlohmann::json& content) = 0;
};

}  // namespace byod
}  // namespace vexa
