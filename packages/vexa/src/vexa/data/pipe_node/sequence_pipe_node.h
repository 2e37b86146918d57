// Numbers packed messages: a 4-byte big-endian sequence number in front and
// the same number in the meta "seq".
#pragma once

#include <cstdint>

#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/pack_buffer.h"

namespace vexa {
namespace v1 {

class SequencePipeNode : public LinkedPipeNode {
 public:
  explicit SequencePipeNode(uint32_t start);

  std::string GetName() const override { return "Sequence"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

 private:
  uint32_t next_seq_;
  PackBuffer pack_buffer_;
};

}  // namespace v1
}  // namespace vexa
