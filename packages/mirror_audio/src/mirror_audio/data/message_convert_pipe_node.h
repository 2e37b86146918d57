// Turns the control pipe's {"id", "message"} texts into a message id (meta
// "id") and the bare message text for the message header, and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {
namespace audio {

class MessageConvertPipeNode : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Message converter"; }
  // Text that is not JSON or lacks "id" or "message" raises the JSON error.
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  // {"id": meta "id", "message": text}; a message that cannot be carried
  // (no "id", invalid UTF-8) is logged and dropped.
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;
};

}  // namespace audio
}  // namespace vexa
