#include "byod/common/byod_packet.h"

#include <stdexcept>
#include <string>

namespace vexa {
namespace byod {
namespace {

void PutBig(uint8_t* out, uint64_t value, size_t bytes) {
  for (size_t i = bytes; i-- > 0;) {
    out[i] = static_cast<uint8_t>(value);
    value >>= 8;
  }
}

uint64_t GetBig(const uint8_t* in, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value = (value << 8) | in[i];
  return value;
}

}  // namespace

std::vector<uint8_t> ByodPacketHelper::PackHeader(const std::vector<uint8_t>& payload,
                                                  const nlohmann::json& meta) const {
  const auto seq = meta.at("deviceSessionSeq").get<uint16_t>();
  const auto type = meta.at("deviceType").get<uint8_t>();
  const auto id = meta.at("deviceId").get<uint64_t>();
  const auto timestamp = meta.at("timestamp").get<uint64_t>();
  std::vector<uint8_t> header(kHeaderSize, 0);
  PutBig(&header[0], seq, 2);
  header[2] = type;
  header[3] = 0;
  PutBig(&header[4], static_cast<uint32_t>(payload.size()), 4);
  PutBig(&header[8], id, 8);
  PutBig(&header[16], timestamp, 8);
  return header;
}

ByodPacketHeader ByodPacketHelper::UnpackHeader(const uint8_t* data, size_t, nlohmann::json& meta) const {
  ByodPacketHeader header;
  header.seq = static_cast<uint16_t>(GetBig(data, 2));
  header.deviceType = data[2];
  header.reserved = data[3];
  header.length = static_cast<uint32_t>(GetBig(data + 4, 4));
  header.deviceId = GetBig(data + 8, 8);
  header.timestamp = GetBig(data + 16, 8);
  header.size = header.length;
  if (header.size > kMaxPayloadSize) {
    throw std::length_error("declared payload of " + std::to_string(header.size) + " bytes");
  }
  meta["deviceSessionSeq"] = header.seq;
  meta["deviceType"] = header.deviceType;
  meta["deviceId"] = header.deviceId;
  meta["timestamp"] = header.timestamp;
  return header;
}

}  // namespace byod
}  // namespace vexa
