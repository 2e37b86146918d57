// Heart-beat channel before V2: 4-byte V2 beats out as 16-byte V1 beats and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "vexa/network/channel/i_processor.h"

namespace vexa {

class HeartBeatV1PacketProcessor : public IProcessor {
 public:
  explicit HeartBeatV1PacketProcessor(const PortList& ports);
  ~HeartBeatV1PacketProcessor() override;
  std::string GetName() const override { return "HeartBeatV1PacketProcessor"; }
  void SetValidityCheckPolicy(ValidityCheckPolicy policy) override { policy_ = policy; }
  std::vector<uint8_t> Pack(uint32_t pid, const std::vector<uint8_t>& payload) override;
  Pairs Unpack(uint8_t stream, const std::vector<uint8_t>& bytes, std::error_code& ec) override;

 private:
  std::optional<uint32_t> FindHeartBeatPid() const;
  std::vector<uint8_t> ConvertV1ToV2(const std::vector<uint8_t>& bytes) const;

  ValidityCheckPolicy policy_ = kLenient;
  std::optional<uint32_t> pid_;
  const PortList& ports_;
};

}  // namespace vexa
