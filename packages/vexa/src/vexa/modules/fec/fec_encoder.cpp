#include "vexa/modules/fec/fec_encoder.h"

#include <algorithm>
#include <utility>

#include "kvlog/log_fmt.h"
#include "vexa/modules/fec/fec.h"
#include "vexa/modules/fec/fec_packet.h"

namespace vexa {

namespace {
constexpr size_t kMaxPayload = 65535;
}  // namespace

FecEncoder::FecEncoder(Output output) : output_(std::move(output)) {}

void FecEncoder::Feed(std::vector<uint8_t>&& payload) {
  if (payload.size() > kMaxPayload) {
    // Its length would not fit the header and the parity would cover bytes the peer never gets.
    KVLOGE("VEXA", "Payload of {} bytes exceeds the fec packet limit of {}, dropped", payload.size(), kMaxPayload);
    return;
  }
  FecPacket packet;
  packet.header.group_id = group_id_;
  packet.header.index = position_;
  packet.header.k = k_;
  packet.header.length = static_cast<uint16_t>(payload.size());
  const uint32_t size = static_cast<uint32_t>(payload.size());
  packet.data = std::move(payload);
  std::vector<uint8_t>& slot = slots_[position_];
  slot = Serialize(packet);
  longest_ = std::max(longest_, size);
  ++position_;
  output_(slot);
  if (position_ == k_) {
    RsEncode();
    k_ = pending_k_.load(std::memory_order_acquire);
    longest_ = 0;
    position_ = 0;
    ++group_id_;
  }
}

void FecEncoder::ChangeK(uint8_t k) {
  if (k < 1 || k > kFecGroupSize) {
    KVLOGE("VEXA", "Invalid k {} requested, ignored", k);
    return;
  }
  if (pending_k_.exchange(k, std::memory_order_acq_rel) == k) return;
  KVLOGI("VEXA", "Change k to {}", k);
}

void FecEncoder::RsEncode() {
  const size_t block = longest_;
  uint8_t* blocks[kFecGroupSize];
  for (int i = 0; i < kFecGroupSize; ++i) {
    slots_[i].resize(kFecHeaderSize + block);
    blocks[i] = slots_[i].data() + kFecHeaderSize;
  }
  rs_encode2(k_, kFecGroupSize, blocks, static_cast<int>(block));
  for (int j = k_; j < kFecGroupSize; ++j) {
    FecPacketHeader header;
    header.group_id = group_id_;
    header.index = position_++;
    header.k = k_;
    header.length = static_cast<uint16_t>(block);
    WriteHeader(header, slots_[j].data());
    output_(slots_[j]);
  }
}

}  // namespace vexa
