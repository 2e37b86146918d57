#include "mirror_video/data/pipe_node/buffer_feedback_pipe_node.h"

#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"

namespace vexa {
namespace video {

namespace {
constexpr std::chrono::milliseconds kBusyLogPeriod(5000);
}

void BufferFeedbackPipeNode::SetBufferCountThreshold(int threshold) {
  if (threshold <= 0) {
    KVLOGE("MIRROR_VIDEO", "buffer count threshold must be greater than to 0");
    return;
  }
  threshold_ = threshold;
}

bool BufferFeedbackPipeNode::IsBusy() const {
  if (buffer_count_ > threshold_) {
    KVLOG_THROTTLE_SLOT(0, kBusyLogPeriod, "MIRROR_VIDEO", "Server buffer count = {}, over {}", buffer_count_,
                        threshold_);
    return true;
  }
  return LinkedPipeNode::IsBusy();
}

void BufferFeedbackPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  if (next_) next_->Pack(data, std::move(meta));
}

void BufferFeedbackPipeNode::PackPieces(const vexa::v1::PackPiece* pieces, size_t count, nlohmann::json&& meta) {
  if (next_) next_->PackPieces(pieces, count, std::move(meta));
}

void BufferFeedbackPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  if (prior_) prior_->Unpack(std::move(data), std::move(meta));
}

}  // namespace video
}  // namespace vexa
