#include "vexa/modules/fec/fec_decoder.h"

#include <chrono>
#include <utility>

#include "kvlog/log_fmt.h"
#include "vexa/modules/fec/fec.h"

namespace vexa {

namespace {
constexpr size_t kMaxStaged = 2;
constexpr int64_t kRejectLogPeriodMs = 1000;
}  // namespace

FecDecoder::FecDecoder(Output output) : output_(std::move(output)) {}

void FecDecoder::Feed(FecPacket&& packet) {
  const FecPacketHeader& h = packet.header;
  if (h.index >= kFecGroupSize || h.k == 0 || h.k > kFecGroupSize) {
    RejectMalformed(packet);
    return;
  }
  const uint64_t g = h.group_id;
  const uint64_t current = group_.group_id;
  if (g < current) return;
  if (g == current + 1) {
    if (staged_.size() < kMaxStaged) {
      KVLOGI("VEXA", "Stage a packet");
      staged_.push_back(std::move(packet));
      return;
    }
    CloseGroup();
    Reset();
    group_.group_id = g;
    RefeedStaged();
    Feed(std::move(packet));
    return;
  }
  if (g > current + 1) {
    Reset();
    staged_.clear();
    group_.group_id = g;
  }
  Store(std::move(packet));
}

void FecDecoder::Store(FecPacket&& packet) {
  const uint8_t i = packet.header.index;
  if (group_.received.test(i)) {
    KVLOGI("VEXA", "Duplicate packet, dropped");
    return;
  }
  if (group_.k == 0) group_.k = packet.header.k;
  if (i >= group_.k) group_.parity_length = packet.header.length;
  group_.slots[i] = std::move(packet);
  group_.received.set(i);

  const size_t count = group_.received.count();
  if (count == group_.k && i != group_.next) {
    RsDecode();
    Advance();
    return;
  }
  // Deliver in order. The group's k bounds the data indexes, whatever k a
  // later packet of the group claims.
  if (i != group_.next || i >= group_.k) return;
  for (uint8_t j = i; j < group_.k && group_.received.test(j); ++j) {
    output_(group_.slots[j].data);
    group_.next = static_cast<uint8_t>(j + 1);
  }
  if (group_.next == group_.k) {
    Advance();
  } else if (count == group_.k) {
    // The k-th arrival was the next data packet itself: recover the rest now
    // rather than wait for the group to be closed.
    RsDecode();
    Advance();
  }
}

void FecDecoder::CloseGroup() {
  for (int j = group_.next; j < group_.k; ++j) {
    if (group_.received.test(j)) {
      output_(group_.slots[j].data);
    } else {
      KVLOGW("VEXA", "Packet(groud:{}, index:{}) lost and cannot be recovered", group_.group_id, j);
    }
  }
}

void FecDecoder::Advance() {
  group_.group_id += 1;
  Reset();
  RefeedStaged();
}

void FecDecoder::Reset() {
  group_.k = 0;
  group_.next = 0;
  group_.parity_length = 0;
  group_.received.reset();
}

void FecDecoder::RefeedStaged() {
  std::vector<FecPacket> staged = std::move(staged_);
  staged_.clear();
  for (auto& p : staged) Feed(std::move(p));
}

void FecDecoder::RsDecode() {
  const size_t length = group_.parity_length;
  uint8_t* blocks[kFecGroupSize];
  for (int i = 0; i < kFecGroupSize; ++i) {
    if (group_.received.test(i)) {
      // Keep a non-null pointer for empty blocks: null marks a missing one.
      std::vector<uint8_t>& data = group_.slots[i].data;
      data.reserve(length + 1);
      data.resize(length);
      blocks[i] = data.data();
    } else {
      blocks[i] = nullptr;
      KVLOGI("VEXA", "Packet(groud:{}, index:{}) lost", group_.group_id, i);
    }
  }
  const int result = rs_decode2(group_.k, kFecGroupSize, blocks, static_cast<int>(length));
  if (result != 0) {
    // Not expected for an MDS code; deliver what arrived and report the rest.
    CloseGroup();
    return;
  }
  for (int j = group_.next; j < group_.k; ++j) output_(std::vector<uint8_t>(blocks[j], blocks[j] + length));
}

void FecDecoder::RejectMalformed(const FecPacket& packet) {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  if (last_reject_ms_ == 0 || now - last_reject_ms_ >= kRejectLogPeriodMs) {
    last_reject_ms_ = now;
    KVLOGE("VEXA", "Fec packet out of format dropped: {}", ToString(packet));
  } else {
    KVLOGT("VEXA", "Fec packet out of format dropped: {}", ToString(packet));
  }
}

}  // namespace vexa
