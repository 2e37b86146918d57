// Encoded audio packets on the UDP data pipe: a 16-byte header (seq, size,
// timestamp, reserved; big-endian) in front of every packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa {
namespace audio {

class AudioPacketHelper;

struct AudioPacket {
  using Helper = AudioPacketHelper;
  static constexpr size_t kHeaderSize = 16;
  // Larger lengths cannot be a packet of ours.
  static constexpr uint32_t kMaxSize = 384000;

  struct Header {
    uint32_t seq = 0;
    uint32_t size = 0;
    uint32_t timestamp = 0;
    uint32_t reserved = 0;
    size_t payloadSize = 0;
  };
};

class AudioPacketHelper {
 public:
  // Reads meta "timestamp", writes meta "seq"; the counter advances per header.
  std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta);
  // A length over the limit is logged and yields everything buffered as the
  // payload, with the meta untouched.
  AudioPacket::Header UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta);

 private:
  uint32_t seq_ = 0;
};

}  // namespace audio
}  // namespace vexa
