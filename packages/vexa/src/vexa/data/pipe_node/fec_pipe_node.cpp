#include "vexa/data/pipe_node/fec_pipe_node.h"

#include <bitset>
#include <chrono>
#include <cmath>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/modules/fec/fec_decoder.h"
#include "vexa/modules/fec/fec_encoder.h"
#include "vexa/modules/fec/fec_packet.h"

namespace vexa {
namespace v1 {

namespace {

constexpr auto kChangeKPeriod = std::chrono::milliseconds(1000);

bool IsKRequest(const FecPacketHeader& header) {
  return header.group_id == 0 && header.index == 0 && header.length == 0;
}

int PopCount(uint16_t bits) { return static_cast<int>(std::bitset<16>(bits).count()); }

}  // namespace

FecPipeNode::FecPipeNode()
    : encoder_(std::make_unique<FecEncoder>([this](const std::vector<uint8_t>& packet) {
        if (next_) next_->Pack(packet, nlohmann::json(pack_meta_));
      })),
      decoder_(std::make_unique<FecDecoder>([this](const std::vector<uint8_t>& payload) {
        if (prior_) prior_->Unpack(std::vector<uint8_t>(payload), nlohmann::json(unpack_meta_));
      })) {}

FecPipeNode::~FecPipeNode() = default;

uint8_t FecPipeNode::GetDesiredK(double x) {
  if (std::isnan(x) || x <= 0.001) return 5;
  if (x <= 0.01) return 4;
  if (x <= 0.04) return 3;
  if (x <= 0.12) return 2;
  if (x <= 1) return 1;
  return 5;
}

void FecPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  pack_meta_ = std::move(meta);
  encoder_->Feed(std::vector<uint8_t>(data));
}

void FecPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  FecPacket packet;
  if (!Deserialize(data.data(), data.size(), packet)) {
    if (parse_log_.Due()) {
      KVLOGE("VEXA", "Fail to deserialize fec packet, size: {}", data.size());
    } else {
      KVLOGT("VEXA", "Fail to deserialize fec packet, size: {}", data.size());
    }
    return;
  }
  if (IsKRequest(packet.header)) {
    encoder_->ChangeK(packet.header.k);
    return;
  }
  // Without a measured rate (a chain without the evaluator) no k is asked for.
  const auto rate = meta.find("lossrate");
  if (rate != meta.end() && rate->is_number()) {
    const uint8_t desired = GetDesiredK(rate->get<double>());
    if (desired != packet.header.k) {
      KVLOG_THROTTLE_SLOT(0, kChangeKPeriod, "VEXA", "Change k from {} to {}", packet.header.k, desired);
      FecPacketHeader request;
      request.k = desired;
      std::vector<uint8_t> bytes(kFecHeaderSize);
      WriteHeader(request, bytes.data());
      if (next_) next_->Pack(bytes, nlohmann::json::object());
    }
  }
  unpack_meta_ = std::move(meta);
  decoder_->Feed(std::move(packet));
}

FecSequencePipeNode::FecSequencePipeNode() = default;

bool FecSequencePipeNode::SetSeq(const std::vector<uint8_t>& data, nlohmann::json& meta) {
  FecPacketHeader header;
  if (!Deserialize(data.data(), data.size(), header)) {
    if (parse_log_.Due()) {
      KVLOGE("VEXA", "Fail to deserialize fec packet, size: {}", data.size());
    } else {
      KVLOGT("VEXA", "Fail to deserialize fec packet, size: {}", data.size());
    }
    return false;
  }
  meta["seq"] = static_cast<uint32_t>(header.group_id * 5u + header.index - 5u);
  return true;
}

void FecSequencePipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  if (!SetSeq(data, meta)) return;
  if (next_) next_->Pack(data, std::move(meta));
}

void FecSequencePipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  if (!SetSeq(data, meta)) return;
  if (prior_) prior_->Unpack(std::move(data), std::move(meta));
}

LossrateEvaluatorPipeNode::LossrateEvaluatorPipeNode() = default;

void LossrateEvaluatorPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  if (next_) next_->Pack(data, std::move(meta));
}

void LossrateEvaluatorPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  const auto it = meta.find("seq");
  const auto seq = it == meta.end() ? std::nullopt : platform::JsonNumber<int64_t>(*it);
  if (!seq) {
    // Nothing to measure; the message still goes on.
    if (prior_) prior_->Unpack(std::move(data), std::move(meta));
    return;
  }
  const uint32_t s = static_cast<uint32_t>(*seq);
  const uint16_t b = static_cast<uint16_t>((s % 1010) / 10);
  const uint16_t n = current_;
  if (b != n) {
    buckets_[b] = 0;
    if (s > 50) {
      if (s < 1000) {
        int lost = 0;
        for (uint16_t i = 0; i < n; ++i) lost += 10 - PopCount(buckets_[i]);
        // n == 0 gives 0/0: no rate can be measured yet.
        lossrate_ = static_cast<double>(lost) / (static_cast<double>(n) * 10.0);
      } else {
        int set = 0;
        for (uint16_t bucket : buckets_) set += PopCount(bucket);
        lossrate_ = static_cast<double>(1000 - set) / 1000.0;
      }
    }
    current_ = b;
  }
  buckets_[current_] |= static_cast<uint16_t>(1u << (s % 10));
  meta["lossrate"] = lossrate_;
  if (prior_) prior_->Unpack(std::move(data), std::move(meta));
}

}  // namespace v1
}  // namespace vexa
