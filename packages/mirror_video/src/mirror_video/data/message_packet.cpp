#include "mirror_video/data/message_packet.h"

#include <chrono>

#include "mirror_video/data/packet_bytes.h"

namespace vexa {
namespace video {

using packet_bytes::Get;
using packet_bytes::Put;

MessagePacketHelper::MessagePacketHelper()
    : clock_([] {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
      }) {}

std::vector<uint8_t> MessagePacketHelper::PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta) {
  const auto id = meta.at("id").get<uint32_t>();
  const auto timestamp = static_cast<uint32_t>(clock_());
  meta["id"] = id;
  meta["timestamp"] = timestamp;
  std::vector<uint8_t> header;
  header.reserve(MessagePacket::kHeaderSize);
  Put<uint32_t>(header, id);
  Put<uint32_t>(header, static_cast<uint32_t>(payload.size()));
  Put<uint32_t>(header, timestamp);
  Put<uint32_t>(header, 0);
  return header;
}

MessagePacket::Header MessagePacketHelper::UnpackHeader(const uint8_t* data, size_t, nlohmann::json& meta) {
  MessagePacket::Header header;
  header.id = Get<uint32_t>(data);
  header.size = Get<uint32_t>(data + 4);
  // The packing side put its 32 bits in the high half.
  header.timestamp = Get<uint64_t>(data + 8);
  header.payloadSize = header.size;
  meta["id"] = header.id;
  meta["timestamp"] = header.timestamp;
  return header;
}

}  // namespace video
}  // namespace vexa
