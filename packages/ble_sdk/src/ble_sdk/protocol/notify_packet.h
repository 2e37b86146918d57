// The one-byte packet the client advertises while it listens for codes.
#pragma once

#include "ble_sdk/protocol/packet.h"

namespace ble {

class NotifyPacket : public IPacket {
 public:
  static constexpr uint8_t kId = 2;
  explicit NotifyPacket(uint8_t value = 0) : value_(value) {}
  uint8_t PacketId() const override { return kId; }
  std::vector<uint8_t> Serialize() const override { return {value_}; }
  static NotifyPacket Deserialize(const std::vector<uint8_t>& payload) {
    return NotifyPacket(payload.empty() ? 0 : payload[0]);
  }
  uint8_t value() const { return value_; }

 private:
  uint8_t value_;
};

}  // namespace ble
