// Encoded video frames on the TCP, UDP and multicast pipes: a 16-byte
// header (seq, size, timestamp; big-endian) in front of every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa {
namespace video {

class VideoPacketHelper;

struct VideoPacket {
  using Helper = VideoPacketHelper;
  static constexpr size_t kHeaderSize = 16;
  // 7680 x 4320 x 4: the largest frame a receiver may announce.
  static constexpr uint32_t kMaxSize = 132710400;

  struct Header {
    uint32_t seq = 0;
    uint32_t size = 0;
    uint64_t timestamp = 0;
    size_t payloadSize = 0;
  };
};

class VideoPacketHelper {
 public:
  // Reads meta "timestamp", writes meta "seq"; the counter advances per header.
  std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta);
  // The header depends on the payload's size alone.
  std::vector<uint8_t> PackHeaderForSize(size_t payloadSize, nlohmann::json& meta);
  // A size over the limit is logged and yields everything buffered as the
  // payload, with the meta untouched.
  VideoPacket::Header UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta);

 private:
  uint32_t seq_ = 0;
};

}  // namespace video
}  // namespace vexa
