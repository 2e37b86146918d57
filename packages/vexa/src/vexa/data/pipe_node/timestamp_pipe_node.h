// Stamps packed messages with a 4-byte big-endian time: the meta "timestamp"
// when present, else the monotonic clock in milliseconds.
#pragma once

#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {
namespace v1 {

class TimestampPipeNode : public LinkedPipeNode {
 public:
  TimestampPipeNode();

  std::string GetName() const override { return "Timestamp"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;
};

}  // namespace v1
}  // namespace vexa
