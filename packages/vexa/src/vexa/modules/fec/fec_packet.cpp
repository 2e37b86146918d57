#include "vexa/modules/fec/fec_packet.h"

#include <fmt/format.h>

#include "kvlog/log_fmt.h"
#include "vexa/base/hex_view.h"

namespace vexa {

bool IsLegal(const FecPacketHeader& header) {
  if (header.group_id != 0) return true;
  return header.k != 0 && (header.length != 0 || header.index == 0);
}

void WriteHeader(const FecPacketHeader& header, uint8_t* out) {
  out[0] = static_cast<uint8_t>(header.group_id >> 24);
  out[1] = static_cast<uint8_t>(header.group_id >> 16);
  out[2] = static_cast<uint8_t>(header.group_id >> 8);
  out[3] = static_cast<uint8_t>(header.group_id);
  out[4] = header.index;
  out[5] = header.k;
  out[6] = static_cast<uint8_t>(header.length >> 8);
  out[7] = static_cast<uint8_t>(header.length);
}

std::vector<uint8_t> Serialize(const FecPacket& packet) {
  if (!IsLegal(packet.header) || packet.data.size() != packet.header.length) {
    KVLOGE("VEXA", "Cannot serialize a illegal Fec packet, packet: {}", ToString(packet));
    return {};
  }
  std::vector<uint8_t> bytes(kFecHeaderSize + packet.data.size());
  WriteHeader(packet.header, bytes.data());
  std::copy(packet.data.begin(), packet.data.end(), bytes.begin() + kFecHeaderSize);
  return bytes;
}

bool Deserialize(const uint8_t* data, size_t size, FecPacketHeader& header) {
  if (data == nullptr || size < kFecHeaderSize) {
    KVLOGE("VEXA", "Cannot deserialize the buffer as a Fec packet header: {}", GetHexView(data, size));
    return false;
  }
  header.group_id = (static_cast<uint32_t>(data[0]) << 24) | (static_cast<uint32_t>(data[1]) << 16) |
                    (static_cast<uint32_t>(data[2]) << 8) | static_cast<uint32_t>(data[3]);
  header.index = data[4];
  header.k = data[5];
  header.length = static_cast<uint16_t>((data[6] << 8) | data[7]);
  if (!IsLegal(header)) {
    KVLOGE("VEXA", "Received a illegal fec packet header: {}", ToString(header));
    return false;
  }
  return true;
}

bool Deserialize(const uint8_t* data, size_t size, FecPacket& packet) {
  FecPacketHeader header;
  if (!Deserialize(data, size, header)) return false;
  if (size < kFecHeaderSize + header.length) {
    KVLOGE("VEXA", "buffer is too short to deserialize as a fec packet: {}", GetHexView(data, size));
    return false;
  }
  packet.header = header;
  packet.data.assign(data + kFecHeaderSize, data + kFecHeaderSize + header.length);
  return true;
}

std::string ToString(const FecPacketHeader& header) {
  return fmt::format("group id: [{}], index: [{}], k: [{}], length: [{}]", header.group_id, header.index, header.k,
                     header.length);
}

std::string ToString(const FecPacket& packet) {
  return fmt::format("{}, data size: [{}]", ToString(packet.header), packet.data.size());
}

}  // namespace vexa
