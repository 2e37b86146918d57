#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"

namespace vexa {
namespace v1 {

namespace {

bool ReadSeq(const nlohmann::json& meta, uint32_t& seq) {
  const auto it = meta.find("seq");
  if (it == meta.end()) return false;
  const auto number = platform::JsonNumber<int64_t>(*it);
  if (!number) return false;
  seq = static_cast<uint32_t>(*number);
  return true;
}

}  // namespace

SequenceAnalyzerPipeNode::SequenceAnalyzerPipeNode(const std::string& name, std::chrono::nanoseconds interval,
                                                   uint32_t expected)
    : name_(name), interval_(interval), expected_(expected) {}

void SequenceAnalyzerPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  uint32_t seq = 0;
  if (ReadSeq(meta, seq)) KVLOG_THROTTLE_SLOT(0, interval_, "VEXA", "{}: send No.{} packet", name_, seq);
  if (next_) next_->Pack(data, std::move(meta));
}

void SequenceAnalyzerPipeNode::PackPieces(const PackPiece* pieces, size_t count, nlohmann::json&& meta) {
  uint32_t seq = 0;
  if (ReadSeq(meta, seq)) KVLOG_THROTTLE_SLOT(0, interval_, "VEXA", "{}: send No.{} packet", name_, seq);
  if (next_) next_->PackPieces(pieces, count, std::move(meta));
}

void SequenceAnalyzerPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  bool drop = false;
  uint32_t seq = 0;
  if (ReadSeq(meta, seq)) {
    KVLOGT("VEXA", "{}: Receive No.{} packet", name_, seq);
    if (seq < expected_) {
      KVLOGE("VEXA", "{}: current seq No.({}) is < expect seq No.({})", name_, seq, expected_);
      drop = true;
    } else {
      if (seq > expected_) {
        KVLOGE("VEXA", "{}: [{}, {}] lost, count: {} ", name_, expected_, seq - 1, seq - expected_);
      }
      expected_ = seq + 1;
      if (expected_ > 9) {
        KVLOG_THROTTLE_SLOT(1, interval_, "VEXA", "{}: Receive No.{} packet", name_, seq);
      } else {
        KVLOGI("VEXA", "{}: Receive No.{} packet", name_, seq);
      }
    }
  }
  const auto rate = meta.find("lossrate");
  if (rate != meta.end() && rate->is_number()) {
    KVLOG_THROTTLE_SLOT(2, interval_, "VEXA", "{}: lossrate = {}", name_, rate->get<double>());
  }
  if (!drop && prior_) prior_->Unpack(std::move(data), std::move(meta));
}

}  // namespace v1
}  // namespace vexa
