// Second framing: V2 packets carrying the pid, one buffer per receive stream.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "vexa/data/packet/vexa_packet.h"
#include "vexa/network/channel/i_processor.h"

namespace vexa {

class VexaV2PacketProcessor : public IProcessor {
 public:
  explicit VexaV2PacketProcessor(ValidityCheckPolicy policy);
  ~VexaV2PacketProcessor() override;
  std::string GetName() const override { return "VexaV2PacketProcessor"; }
  void SetValidityCheckPolicy(ValidityCheckPolicy policy) override { policy_ = policy; }
  std::vector<uint8_t> Pack(uint32_t pid, const std::vector<uint8_t>& payload) override;
  void PackTo(uint32_t pid, const uint8_t* payload, size_t size, std::vector<uint8_t>& out) override;
  bool PackHeader(uint32_t pid, size_t size, std::vector<uint8_t>& header) override;
  Pairs Unpack(uint8_t stream, const std::vector<uint8_t>& bytes, std::error_code& ec) override;

 private:
  ValidityCheckPolicy policy_;
  VexaV2PacketHelper helper_;
};

}  // namespace vexa
