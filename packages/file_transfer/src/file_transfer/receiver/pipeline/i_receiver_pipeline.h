// The data path of a receiving session: makes the data pipe and hands every
// slice (types 1 and 2) to a callback on the executor's Core unit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_transfer_types.h"
#include "vexa/context/context.h"

namespace vexa {
namespace transfer {

class IReceiverPipeline {
 public:
  using Output = std::function<void(std::vector<uint8_t>&&, FileId, FilePacket::PacketType)>;

  virtual ~IReceiverPipeline() = default;
  // The members to merge into the session's set-up text.
  virtual nlohmann::json Init(const v1::Context& context) = 0;
  virtual bool Setup(const nlohmann::json& config) = 0;
  virtual void StartRecv(Output output) = 0;
};

}  // namespace transfer
}  // namespace vexa
