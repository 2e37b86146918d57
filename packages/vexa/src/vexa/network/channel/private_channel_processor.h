// No framing: a channel that serves exactly one port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "vexa/network/channel/i_processor.h"

namespace vexa {

class PrivateChannelProcessor : public IProcessor {
 public:
  explicit PrivateChannelProcessor(uint32_t pid);
  ~PrivateChannelProcessor() override;
  std::string GetName() const override { return "PrivateChannelProcessor"; }
  void SetValidityCheckPolicy(ValidityCheckPolicy) override {}
  std::vector<uint8_t> Pack(uint32_t pid, const std::vector<uint8_t>& payload) override;
  void PackTo(uint32_t pid, const uint8_t* payload, size_t size, std::vector<uint8_t>& out) override;
  // The payload is the packet: an empty header.
  bool PackHeader(uint32_t pid, size_t size, std::vector<uint8_t>& header) override;
  Pairs Unpack(uint8_t stream, const std::vector<uint8_t>& bytes, std::error_code& ec) override;

 private:
  uint32_t pid_;
};

}  // namespace vexa
