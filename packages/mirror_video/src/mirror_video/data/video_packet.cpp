#include "mirror_video/data/video_packet.h"

#include "mirror_video/data/packet_bytes.h"

namespace vexa {
namespace video {

using packet_bytes::Get;
using packet_bytes::Put;

std::vector<uint8_t> VideoPacketHelper::PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta) {
  return PackHeaderForSize(payload.size(), meta);
}

std::vector<uint8_t> VideoPacketHelper::PackHeaderForSize(size_t payloadSize, nlohmann::json& meta) {
  const uint64_t timestamp = meta.at("timestamp").get<uint64_t>();
  meta["seq"] = seq_;
  std::vector<uint8_t> header;
  header.reserve(VideoPacket::kHeaderSize);
  Put<uint32_t>(header, seq_);
  Put<uint32_t>(header, static_cast<uint32_t>(payloadSize));
  Put<uint64_t>(header, timestamp);
  ++seq_;
  return header;
}

VideoPacket::Header VideoPacketHelper::UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta) {
  VideoPacket::Header header;
  const uint32_t size = Get<uint32_t>(data + 4);
  if (size > VideoPacket::kMaxSize) {
    packet_bytes::LogBadPacket(data, available);
    header.payloadSize = available - VideoPacket::kHeaderSize;
    return header;
  }
  header.seq = Get<uint32_t>(data);
  header.size = size;
  header.timestamp = Get<uint64_t>(data + 8);
  header.payloadSize = size;
  meta["seq"] = header.seq;
  meta["timestamp"] = header.timestamp;
  return header;
}

}  // namespace video
}  // namespace vexa
