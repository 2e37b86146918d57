// Control messages on the command connection: a 16-byte header (id, size,
// timestamp, reserved; big-endian) in front of the message text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa {
namespace video {

class MessagePacketHelper;

struct MessagePacket {
  using Helper = MessagePacketHelper;
  static constexpr size_t kHeaderSize = 16;

  struct Header {
    uint32_t id = 0;
    uint32_t size = 0;
    uint64_t timestamp = 0;
    size_t payloadSize = 0;
  };
};

class MessagePacketHelper {
 public:
  // Milliseconds of a steady clock.
  using Clock = std::function<uint64_t()>;

  MessagePacketHelper();
  explicit MessagePacketHelper(Clock clock) : clock_(std::move(clock)) {}

  // Reads meta "id"; writes meta "id" and "timestamp" (the clock's low 32 bits).
  std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta);
  // Writes meta "id" and "timestamp", the latter from bytes 8-15 as one number.
  MessagePacket::Header UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta);

 private:
  Clock clock_;
};

}  // namespace video
}  // namespace vexa
