#include "vexa/data/pipe_node/sequence_pipe_node.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/json_integer.h"
#include "vexa/data/pipe_node/timestamp_pipe_node.h"

namespace vexa {
namespace v1 {

namespace {

// Writes over out; its storage is reused and only its growth is zero-filled.
void Prefix(uint32_t value, const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
  out.reserve(data.size() + 4);
  out.resize(4);
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
  out.insert(out.end(), data.begin(), data.end());
}

// Reads and removes the 4-byte prefix; false for a shorter message.
bool TakePrefix(std::vector<uint8_t>& data, uint32_t& value) {
  if (data.size() < 4) return false;
  value = (static_cast<uint32_t>(data[0]) << 24) | (static_cast<uint32_t>(data[1]) << 16) |
          (static_cast<uint32_t>(data[2]) << 8) | data[3];
  data.erase(data.begin(), data.begin() + 4);
  return true;
}

}  // namespace

SequencePipeNode::SequencePipeNode(uint32_t start) : next_seq_(start) {}

void SequencePipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  const uint32_t seq = next_seq_++;
  meta["seq"] = seq;
  PackBuffer::Lease lease(pack_buffer_);
  std::vector<uint8_t>& out = lease.Bytes();
  Prefix(seq, data, out);
  if (next_) next_->Pack(out, std::move(meta));
}

void SequencePipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  uint32_t seq = 0;
  if (!TakePrefix(data, seq)) return;
  meta["seq"] = seq;
  if (prior_) prior_->Unpack(std::move(data), std::move(meta));
}

TimestampPipeNode::TimestampPipeNode() = default;

void TimestampPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  uint32_t stamp = 0;
  const auto it = meta.find("timestamp");
  const auto given = it == meta.end() ? std::nullopt : platform::JsonNumber<int64_t>(*it);
  if (given) {
    stamp = static_cast<uint32_t>(*given);
  } else {
    stamp = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }
  std::vector<uint8_t> out;
  Prefix(stamp, data, out);
  if (next_) next_->Pack(out, std::move(meta));
}

void TimestampPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  uint32_t stamp = 0;
  if (!TakePrefix(data, stamp)) return;
  meta["timestamp"] = stamp;
  if (prior_) prior_->Unpack(std::move(data), std::move(meta));
}

}  // namespace v1
}  // namespace vexa
