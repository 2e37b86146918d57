// The capability marker on the UDC video pipe: one byte, the index of the
// receiver's capability a frame was encoded with, then the rest of the packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa {
namespace video {

class CapabilityPacketHelper;

struct CapabilityPacket {
  using Helper = CapabilityPacketHelper;
  static constexpr size_t kHeaderSize = 1;

  struct Header {
    uint8_t capabilityId = 0;
    size_t payloadSize = 0;
  };
};

class CapabilityPacketHelper {
 public:
  // Reads meta "capabilityId".
  static std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta);
  // Writes meta "capabilityId"; the payload is everything after the byte.
  static CapabilityPacket::Header UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta);
};

}  // namespace video
}  // namespace vexa
