// First framing: one V1 packet per payload; feature ports are wrapped in a
// JSON transfer message naming their service.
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

class VexaV1PacketProcessor : public IProcessor {
 public:
  // The list must outlive the processor.
  explicit VexaV1PacketProcessor(const PortList& ports);
  ~VexaV1PacketProcessor() override;
  std::string GetName() const override { return "VexaV1PacketProcessor"; }
  void SetValidityCheckPolicy(ValidityCheckPolicy policy) override { policy_ = policy; }
  std::vector<uint8_t> Pack(uint32_t pid, const std::vector<uint8_t>& payload) override;
  Pairs Unpack(uint8_t stream, const std::vector<uint8_t>& bytes, std::error_code& ec) override;
  // (pid, payload) of one message text; ec set on failure.
  std::pair<uint32_t, std::vector<uint8_t>> ParseMessage(const std::string& text, std::error_code& ec) const;

 private:
  ValidityCheckPolicy policy_ = kStrict;
  const PortList& ports_;
  VexaV1PacketHelper helper_;
};

}  // namespace vexa
