// Cursor updates on the UDC cursor pipe: a 32-byte header (type, scale,
// cursor rectangle, video size, timestamp; big-endian) and the image data,
// whose length follows from the type and the cursor size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "VideoSource/pixmap/pixmap_utils.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"

namespace vexa {
namespace video {

class CursorPacketHelper;

struct CursorPacket {
  using Helper = CursorPacketHelper;
  static constexpr size_t kHeaderSize = 32;
  // Image data beyond this (or a negative size) marks the header as bad.
  static constexpr uint64_t kMaxDataSize = 132710400;

  struct Header {
    uint8_t cursorType = 0;
    uint8_t scale = 0;
    uint16_t reserved = 0;
    video_common::Rect cursor;
    video_common::Resolution video;
    uint32_t timestamp = 0;
    size_t dataSize = 0;
  };

  // Image bytes for the type: 1 two 1-bit planes, 2 32-bit pixels, 3 pixels
  // and a 1-bit plane, 4 one byte per pixel, else none. Negative sizes and
  // lengths over kMaxDataSize answer false.
  static bool DataSize(uint8_t cursorType, int32_t w, int32_t h, size_t* size);
};

class CursorPacketHelper {
 public:
  // Reads meta "cursorType", "cursor", "video", "scale" and "timestamp".
  std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta);
  // Writes the same keys, "scale" 1 for a received 0. A bad header is logged
  // and yields everything buffered as data, with the meta untouched.
  CursorPacket::Header UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta);
};

}  // namespace video

namespace v1 {

// The body of a cursor packet is its image data.
template <>
struct CustomPacketTraits<video::CursorPacket> {
  using Helper = video::CursorPacketHelper;
  static constexpr size_t kHeaderSize = video::CursorPacket::kHeaderSize;
  static size_t BodySize(const video::CursorPacket::Header& header) { return header.dataSize; }
};

}  // namespace v1
}  // namespace vexa
