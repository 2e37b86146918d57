// A BLE packet: an id and the plain payload that follows the 3-byte header.
#pragma once

#include <cstdint>
#include <vector>

class IPacket {
 public:
  virtual ~IPacket() = default;
  virtual uint8_t PacketId() const = 0;
  virtual std::vector<uint8_t> Serialize() const = 0;
};
