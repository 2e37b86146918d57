// The data path of a sending session: one file packet per slice into a data
// pipe, and a completion once the pipe has sent it. All calls on the
// executor's Core unit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_transfer_types.h"
#include "vexa/context/context.h"

namespace vexa {
namespace transfer {

class ISenderPipeline {
 public:
  virtual ~ISenderPipeline() = default;
  // Keeps the context; the members to merge into the session's set-up text.
  virtual nlohmann::json Init(const v1::Context& context) = 0;
  // Makes the pipe from the receiver's set-up object; false when it cannot.
  virtual bool Setup(const nlohmann::json& config) = 0;
  // Hands one packet to the pipe at once. At most one completion is kept:
  // an earlier one still pending is dropped uncalled.
  virtual void SyncSend(std::vector<uint8_t>&& data, FileId fid, FilePacket::PacketType type,
                        std::function<void()> done) = 0;
};

}  // namespace transfer
}  // namespace vexa
