#include "vexa/network/channel/private_channel_processor.h"

namespace vexa {

PrivateChannelProcessor::PrivateChannelProcessor(uint32_t pid) : pid_(pid) {}

PrivateChannelProcessor::~PrivateChannelProcessor() = default;

std::vector<uint8_t> PrivateChannelProcessor::Pack(uint32_t, const std::vector<uint8_t>& payload) { return payload; }

void PrivateChannelProcessor::PackTo(uint32_t, const uint8_t* payload, size_t size, std::vector<uint8_t>& out) {
  out.insert(out.end(), payload, payload + size);
}

bool PrivateChannelProcessor::PackHeader(uint32_t, size_t, std::vector<uint8_t>& header) {
  header.clear();
  return true;
}

IProcessor::Pairs PrivateChannelProcessor::Unpack(uint8_t, const std::vector<uint8_t>& bytes, std::error_code&) {
  Pairs pairs;
  pairs.emplace_back(pid_, bytes);
  return pairs;
}

}  // namespace vexa
