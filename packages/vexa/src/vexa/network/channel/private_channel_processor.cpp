#include "vexa/network/channel/private_channel_processor.h"

namespace vexa {

PrivateChannelProcessor::PrivateChannelProcessor(uint32_t pid) : pid_(pid) {}

PrivateChannelProcessor::~PrivateChannelProcessor() = default;

std::vector<uint8_t> PrivateChannelProcessor::Pack(uint32_t, const std::vector<uint8_t>& payload) { return payload; }

IProcessor::Pairs PrivateChannelProcessor::Unpack(uint8_t, const std::vector<uint8_t>& bytes, std::error_code&) {
  Pairs pairs;
  pairs.emplace_back(pid_, bytes);
  return pairs;
}

}  // namespace vexa
