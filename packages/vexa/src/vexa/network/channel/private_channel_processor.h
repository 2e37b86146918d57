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
  Pairs Unpack(uint8_t stream, const std::vector<uint8_t>& bytes, std::error_code& ec) override;

 private:
  uint32_t pid_;
};

}  // namespace vexa
