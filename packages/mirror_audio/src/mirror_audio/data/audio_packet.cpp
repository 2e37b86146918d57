#include "mirror_audio/data/audio_packet.h"

#include <algorithm>

#include "kvlog/log_fmt.h"
#include "mirror_audio/data/packet_bytes.h"
#include "vexa/base/hex_view.h"

namespace vexa {
namespace audio {

using packet_bytes::GetU32;
using packet_bytes::PutU32;

std::vector<uint8_t> AudioPacketHelper::PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta) {
  const auto timestamp = meta.at("timestamp").get<uint32_t>();
  const uint32_t seq = seq_++;
  meta["seq"] = seq;
  std::vector<uint8_t> header;
  header.reserve(AudioPacket::kHeaderSize + payload.size());
  PutU32(header, seq);
  PutU32(header, static_cast<uint32_t>(payload.size()));
  PutU32(header, timestamp);
  PutU32(header, 0);
  return header;
}

AudioPacket::Header AudioPacketHelper::UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta) {
  AudioPacket::Header header;
  const uint32_t size = GetU32(data + 4);
  if (size > AudioPacket::kMaxSize) {
    KVLOGE("MIRROR_AUDIO", "Receive bad packet, data: {}", vexa::GetHexView(data, std::min<size_t>(available, 50)));
    header.payloadSize = available - AudioPacket::kHeaderSize;
    return header;
  }
  header.seq = GetU32(data);
  header.size = size;
  header.timestamp = GetU32(data + 8);
  header.reserved = GetU32(data + 12);
  header.payloadSize = size;
  meta["seq"] = header.seq;
  meta["timestamp"] = header.timestamp;
  return header;
}

}  // namespace audio
}  // namespace vexa
