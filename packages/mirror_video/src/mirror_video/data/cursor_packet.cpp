#include "mirror_video/data/cursor_packet.h"

#include "mirror_video/data/capability_json.h"
#include "mirror_video/data/packet_bytes.h"

namespace vexa {
namespace video {

using packet_bytes::Get;
using packet_bytes::Put;

bool CursorPacket::DataSize(uint8_t cursorType, int32_t w, int32_t h, size_t* size) {
  if (w < 0 || h < 0) return false;
  const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  uint64_t length = 0;
  switch (cursorType) {
    case 1: length = pixels / 8 * 2; break;
    case 2: length = pixels * 4; break;
    case 3: length = pixels * 4 + pixels / 8; break;  // pixels < 2^62: no wrap
    case 4: length = pixels; break;
    default: length = 0; break;
  }
  if (length > kMaxDataSize) return false;
  *size = static_cast<size_t>(length);
  return true;
}

std::vector<uint8_t> CursorPacketHelper::PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta) {
  const auto type = meta.at("cursorType").get<uint8_t>();
  const auto cursor = meta.at("cursor").get<video_common::Rect>();
  const auto video = meta.at("video").get<video_common::Resolution>();
  const auto scale = meta.at("scale").get<uint8_t>();
  const auto timestamp = meta.at("timestamp").get<uint32_t>();
  std::vector<uint8_t> header;
  header.reserve(CursorPacket::kHeaderSize);
  Put<uint8_t>(header, type);
  Put<uint8_t>(header, scale);
  Put<uint16_t>(header, 0);
  Put<int32_t>(header, cursor.x);
  Put<int32_t>(header, cursor.y);
  Put<int32_t>(header, cursor.width);
  Put<int32_t>(header, cursor.height);
  Put<int32_t>(header, static_cast<int32_t>(video.width));
  Put<int32_t>(header, static_cast<int32_t>(video.height));
  Put<uint32_t>(header, timestamp);
  return header;
}

CursorPacket::Header CursorPacketHelper::UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta) {
  CursorPacket::Header header;
  header.cursorType = data[0];
  header.scale = data[1];
  header.reserved = Get<uint16_t>(data + 2);
  header.cursor.x = Get<int32_t>(data + 4);
  header.cursor.y = Get<int32_t>(data + 8);
  header.cursor.width = Get<int32_t>(data + 12);
  header.cursor.height = Get<int32_t>(data + 16);
  header.video.width = static_cast<uint32_t>(Get<int32_t>(data + 20));
  header.video.height = static_cast<uint32_t>(Get<int32_t>(data + 24));
  header.timestamp = Get<uint32_t>(data + 28);
  if (!CursorPacket::DataSize(header.cursorType, header.cursor.width, header.cursor.height, &header.dataSize)) {
    // No way to tell where the next header starts.
    packet_bytes::LogBadPacket(data, available);
    CursorPacket::Header bad;
    bad.dataSize = available - CursorPacket::kHeaderSize;
    return bad;
  }
  meta["cursorType"] = header.cursorType;
  meta["cursor"] = header.cursor;
  meta["video"] = header.video;
  meta["scale"] = header.scale == 0 ? 1 : static_cast<int>(header.scale);
  meta["timestamp"] = header.timestamp;
  return header;
}

}  // namespace video
}  // namespace vexa
