// First node of the video pipes: reports busy while the receiver holds more
// buffered frames than the threshold, so the pipeline refuses frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kvlog/log.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {
namespace video {

class BufferFeedbackPipeNode : public vexa::v1::LinkedPipeNode, public kvlog::Throttler<3> {
 public:
  static constexpr int kDefaultThreshold = 3;

  std::string GetName() const override { return "Buffer feedback"; }
  void SetBufferCount(int count) { buffer_count_ = count; }
  // Values of 0 and below are refused.
  void SetBufferCountThreshold(int threshold);
  bool IsBusy() const override;
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  bool TakesPieces() const override { return next_ && next_->TakesPieces(); }
  void PackPieces(const vexa::v1::PackPiece* pieces, size_t count, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

 private:
  int threshold_ = kDefaultThreshold;
  int buffer_count_ = 0;
};

}  // namespace video
}  // namespace vexa
