// Framing of the microphone stream on the unified data channel: a 4-byte
// big-endian length in front of every packet. A received packet longer
// than its length is cut to it (FEC recovers packets padded to the group's
// size); a shorter one is dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "byod/common/steady_clock.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {
namespace byod {

class TruncatePacketPipeNode : public vexa::v1::LinkedPipeNode {
 public:
  static constexpr int64_t kIncompleteLogPeriodMs = 5000;

  explicit TruncatePacketPipeNode(MillisClock clock = SteadyMillis);

  std::string GetName() const override { return "TruncatePacket"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

 private:
  void LogIncomplete(size_t have, uint64_t declared);

  MillisClock clock_;
  // Time of the last info line about a dropped packet; none yet at first.
  std::atomic<int64_t> lastInfo_;
};

}  // namespace byod
}  // namespace vexa
