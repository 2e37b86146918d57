#include "ble_sdk/protocol/protocol_header.h"

namespace ble {

std::vector<uint8_t> ProtocolHeader::Serialize() const {
  return {static_cast<uint8_t>(magic_ >> 8), static_cast<uint8_t>(magic_ & 0xFF), id_};
}

std::optional<ProtocolHeader> ProtocolHeader::Deserialize(const std::vector<uint8_t>& data) {
  if (data.size() < kSize || data[0] != (kMagic >> 8) || data[1] != (kMagic & 0xFF)) return std::nullopt;
  return ProtocolHeader(data[2]);
}

}  // namespace ble
