#include "mirror_audio/data/message_packet.h"

#include <chrono>

#include "mirror_audio/data/packet_bytes.h"

namespace vexa {
namespace audio {

using packet_bytes::GetU32;
using packet_bytes::PutU32;

MessagePacketHelper::MessagePacketHelper()
    : clock_([] {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
      }) {}

std::vector<uint8_t> MessagePacketHelper::PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta) {
  const auto id = meta.at("id").get<uint32_t>();
  const auto timestamp = static_cast<uint32_t>(clock_());
  meta["timestamp"] = timestamp;
  std::vector<uint8_t> header;
  header.reserve(MessagePacket::kHeaderSize + payload.size());
  PutU32(header, id);
  PutU32(header, static_cast<uint32_t>(payload.size()));
  PutU32(header, timestamp);
  PutU32(header, 0);
  return header;
}

MessagePacket::Header MessagePacketHelper::UnpackHeader(const uint8_t* data, size_t, nlohmann::json& meta) {
  MessagePacket::Header header;
  header.id = GetU32(data);
  header.size = GetU32(data + 4);
  header.timestamp = GetU32(data + 8);
  header.reserved = GetU32(data + 12);
  header.payloadSize = header.size;
  meta["id"] = header.id;
  meta["timestamp"] = header.timestamp;
  return header;
}

}  // namespace audio
}  // namespace vexa
