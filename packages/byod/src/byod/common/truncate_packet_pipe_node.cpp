#include "byod/common/truncate_packet_pipe_node.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace byod {
namespace {

constexpr size_t kPrefix = 4;

}  // namespace

TruncatePacketPipeNode::TruncatePacketPipeNode(MillisClock clock)
    : clock_(std::move(clock)), lastInfo_(std::numeric_limits<int64_t>::min()) {}

void TruncatePacketPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  std::vector<uint8_t> out(kPrefix + data.size());
  const auto length = static_cast<uint32_t>(data.size());
  out[0] = static_cast<uint8_t>(length >> 24);
  out[1] = static_cast<uint8_t>(length >> 16);
  out[2] = static_cast<uint8_t>(length >> 8);
  out[3] = static_cast<uint8_t>(length);
  std::copy(data.begin(), data.end(), out.begin() + kPrefix);
  if (next_) next_->Pack(out, std::move(meta));
}

void TruncatePacketPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  if (data.size() < kPrefix) {
    LogIncomplete(data.size(), kPrefix);
    return;
  }
  const uint64_t declared = (uint64_t{data[0]} << 24) | (uint64_t{data[1]} << 16) | (uint64_t{data[2]} << 8) |
                            uint64_t{data[3]};
  data.erase(data.begin(), data.begin() + kPrefix);
  if (data.size() < declared) {
    LogIncomplete(data.size(), declared);
    return;
  }
  data.resize(static_cast<size_t>(declared));
  if (prior_) prior_->Unpack(std::move(data), std::move(meta));
}

void TruncatePacketPipeNode::LogIncomplete(size_t have, uint64_t declared) {
  const int64_t now = static_cast<int64_t>(clock_());
  int64_t last = lastInfo_.load(std::memory_order_relaxed);
  for (;;) {
    const bool never = last == std::numeric_limits<int64_t>::min();
    if (!never && now - last < kIncompleteLogPeriodMs) {
      KVLOGT(kLogTag, "recv packet is incomplete, {}/{}", have, declared);
      return;
    }
    if (lastInfo_.compare_exchange_weak(last, now, std::memory_order_acq_rel, std::memory_order_relaxed)) {
      KVLOGI(kLogTag, "recv packet is incomplete, {}/{}", have, declared);
      return;
    }
  }
}

}  // namespace byod
}  // namespace vexa
