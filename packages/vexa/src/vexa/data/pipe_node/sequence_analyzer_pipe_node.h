// Watches the "seq" of received messages: logs gaps, drops late messages and
// logs the "lossrate" it sees. Adds no bytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "kvlog/log.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {
namespace v1 {

class SequenceAnalyzerPipeNode : public LinkedPipeNode, public kvlog::Throttler<3> {
 public:
  explicit SequenceAnalyzerPipeNode(const std::string& name,
                                    std::chrono::nanoseconds interval = std::chrono::seconds(5),
                                    uint32_t expected = 0);

  std::string GetName() const override { return "Sequence analyzer"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  bool TakesPieces() const override { return next_ && next_->TakesPieces(); }
  void PackPieces(const PackPiece* pieces, size_t count, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

  uint32_t GetExpected() const { return expected_; }

 private:
  std::string name_;
  std::chrono::nanoseconds interval_;
  uint32_t expected_;
};

}  // namespace v1
}  // namespace vexa
