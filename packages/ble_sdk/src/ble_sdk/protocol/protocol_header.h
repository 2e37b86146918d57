// The 3-byte header in front of every packet: magic 0x8273 (most significant
// byte first), then the packet id.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ble {

class ProtocolHeader {
 public:
  static constexpr uint16_t kMagic = 0x8273;
  static constexpr size_t kSize = 3;

  explicit ProtocolHeader(uint8_t id) : id_(id) {}
  std::vector<uint8_t> Serialize() const;
  // A header when the bytes start with 0x82, 0x73 and hold an id.
  static std::optional<ProtocolHeader> Deserialize(const std::vector<uint8_t>& data);

  uint16_t magic() const { return magic_; }
  uint8_t id() const { return id_; }

 private:
  uint16_t magic_ = kMagic;
  uint8_t id_;
};

}  // namespace ble
