#include "mirror_video/data/capability_packet.h"

namespace vexa {
namespace video {

std::vector<uint8_t> CapabilityPacketHelper::PackHeader(const std::vector<uint8_t>&, nlohmann::json& meta) {
  return {meta.at("capabilityId").get<uint8_t>()};
}

CapabilityPacket::Header CapabilityPacketHelper::UnpackHeader(const uint8_t* data, size_t available,
                                                              nlohmann::json& meta) {
  CapabilityPacket::Header header;
  header.capabilityId = data[0];
  header.payloadSize = available - CapabilityPacket::kHeaderSize;
  meta["capabilityId"] = header.capabilityId;
  return header;
}

}  // namespace video
}  // namespace vexa
