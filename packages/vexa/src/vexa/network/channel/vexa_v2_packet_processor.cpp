#include "vexa/network/channel/vexa_v2_packet_processor.h"

namespace vexa {

VexaV2PacketProcessor::VexaV2PacketProcessor(ValidityCheckPolicy policy) : policy_(policy) {}

VexaV2PacketProcessor::~VexaV2PacketProcessor() = default;

std::vector<uint8_t> VexaV2PacketProcessor::Pack(uint32_t pid, const std::vector<uint8_t>& payload) {
  return helper_.Pack(pid, payload);
}

void VexaV2PacketProcessor::PackTo(uint32_t pid, const uint8_t* payload, size_t size, std::vector<uint8_t>& out) {
  helper_.PackTo(pid, payload, size, out);
}

bool VexaV2PacketProcessor::PackHeader(uint32_t pid, size_t size, std::vector<uint8_t>& header) {
  header.resize(VexaV2Packet::kHeaderSize);
  VexaV2PacketHelper::PutHeader(pid, size, header.data());
  return true;
}

IProcessor::Pairs VexaV2PacketProcessor::Unpack(uint8_t stream, const std::vector<uint8_t>& bytes,
                                                std::error_code& ec) {
  std::error_code local;
  std::error_code& work = policy_ == kStrict ? ec : local;
  auto packets = helper_.Unpack(stream, bytes, work);
  if (work) {
    // A lenient stream drops its buffered bytes instead of failing on them forever.
    if (policy_ == kLenient) helper_.Discard(stream);
    return {};
  }
  Pairs pairs;
  pairs.reserve(packets.size());
  for (auto& packet : packets) pairs.emplace_back(packet.header.pid, std::move(packet.body));
  return pairs;
}

}  // namespace vexa
