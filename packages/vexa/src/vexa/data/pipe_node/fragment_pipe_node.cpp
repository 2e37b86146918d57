#include "vexa/data/pipe_node/fragment_pipe_node.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"

namespace vexa {
namespace v1 {

FragmentPipeNode::FragmentPipeNode(int maxSize)
    : payload_size_(maxSize > static_cast<int>(kHeaderSize) ? static_cast<size_t>(maxSize) - kHeaderSize : 1) {
  KVLOGI("VEXA", "Fragment size = {}", maxSize);
  if (maxSize <= static_cast<int>(kHeaderSize)) {
    KVLOGE("VEXA", "Fragment size {} leaves no room for a payload, 1 byte per fragment used", maxSize);
  }
}

void FragmentPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  send_seq_ = send_seq_ < kMaxSequence ? static_cast<uint16_t>(send_seq_ + 1) : 1;
  if (data.empty() || !next_) return;
  const size_t count = (data.size() + payload_size_ - 1) / payload_size_;
  if (count > 255) {
    // The count byte cannot describe it; a truncated count would corrupt the peer's reassembly.
    KVLOGE("VEXA", "Message of {} bytes needs {} fragments, more than 255: dropped", data.size(), count);
    return;
  }
  // Each fragment gets meta's value. A copy the next node gives back as it
  // was serves the next fragment too.
  nlohmann::json piece;
  for (size_t index = 0; index < count; ++index) {
    const size_t offset = index * payload_size_;
    const size_t length = std::min(payload_size_, data.size() - offset);
    send_buffer_.resize(kHeaderSize + length);
    send_buffer_[0] = static_cast<uint8_t>(send_seq_ >> 8);
    send_buffer_[1] = static_cast<uint8_t>(send_seq_);
    send_buffer_[2] = static_cast<uint8_t>(count);
    send_buffer_[3] = static_cast<uint8_t>(index);
    std::memcpy(send_buffer_.data() + kHeaderSize, data.data() + offset, length);
    if (index + 1 == count) {
      next_->Pack(send_buffer_, std::move(meta));
      break;
    }
    if (index == 0 || piece != meta) piece = meta;
    next_->Pack(send_buffer_, std::move(piece));
  }
}

void FragmentPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  if (data.size() < kHeaderSize) return;
  const uint16_t seq = static_cast<uint16_t>((data[0] << 8) | data[1]);
  const uint8_t count = data[2];
  const uint8_t index = data[3];
  if (index >= count || count > kMaxReceiveCount) return;
  const uint8_t* payload = data.data() + kHeaderSize;
  const size_t length = data.size() - kHeaderSize;

  if (seq == recv_seq_) {
    if (received_.test(index)) return;
    received_.set(index);
    if (!in_progress_) return;  // the packet was delivered or abandoned
    if (count != recv_count_ || !Place(index, payload, length)) {
      AbandonPacket("fragment does not fit the packet");
      return;
    }
  } else {
    // Sequence 0 is never sent: before the first packet nothing counts as older.
    const uint16_t behind = static_cast<uint16_t>(recv_seq_ - seq);
    if (recv_seq_ != 0 && behind < 0x8000) return;  // an older packet
    if (in_progress_ && recv_seq_ != 0) {
      std::string bits = received_.to_string();
      KVLOGE("VEXA", "fragment packet lost: seq = {}, index = {}", recv_seq_, bits);
    }
    StartPacket(seq, count, length);
    received_.set(index);
    if (!Place(index, payload, length)) {
      AbandonPacket("fragment does not fit the packet");
      return;
    }
  }

  if (received_.count() == recv_count_) {
    reassembly_.resize((recv_count_ - 1) * static_cast<size_t>(recv_stride_) + last_length_);
    std::vector<uint8_t> packet = std::move(reassembly_);
    reassembly_ = {};
    in_progress_ = false;
    if (prior_) prior_->Unpack(std::move(packet), std::move(meta));
  }
}

void FragmentPipeNode::StartPacket(uint16_t seq, uint8_t count, size_t length) {
  recv_seq_ = seq;
  recv_count_ = count;
  recv_stride_ = static_cast<uint16_t>(std::min<size_t>(length, 0xFFFF));
  received_.reset();
  reassembly_.clear();
  reassembly_.resize(static_cast<size_t>(count) * recv_stride_);
  last_length_ = 0;
  in_progress_ = true;
}

bool FragmentPipeNode::Place(uint8_t index, const uint8_t* payload, size_t length) {
  // Every fragment but the last carries exactly the stride; the last at most that.
  const bool last = index + 1 == recv_count_;
  if (last ? length > recv_stride_ : length != recv_stride_) return false;
  const size_t offset = static_cast<size_t>(index) * recv_stride_;
  if (offset + length > reassembly_.size()) return false;
  if (length > 0) std::memcpy(reassembly_.data() + offset, payload, length);
  if (last) last_length_ = length;
  return true;
}

void FragmentPipeNode::AbandonPacket(const char* reason) {
  if (drop_log_.Due()) {
    KVLOGE("VEXA", "Fragment packet dropped: seq = {}, count = {}, {}", recv_seq_, recv_count_, reason);
  } else {
    KVLOGT("VEXA", "Fragment packet dropped: seq = {}, count = {}, {}", recv_seq_, recv_count_, reason);
  }
  reassembly_ = {};
  in_progress_ = false;
}

}  // namespace v1
}  // namespace vexa
