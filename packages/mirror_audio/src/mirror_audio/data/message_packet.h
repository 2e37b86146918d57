// Control messages on the TCP command channel: a 16-byte header (id, size,
// send time, reserved; big-endian) in front of the message text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa {
namespace audio {

class MessagePacketHelper;

struct MessagePacket {
  using Helper = MessagePacketHelper;
  static constexpr size_t kHeaderSize = 16;

  struct Header {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t timestamp = 0;
    uint32_t reserved = 0;
    size_t payloadSize = 0;
  };
};

class MessagePacketHelper {
 public:
  // Milliseconds of a steady clock.
  using Clock = std::function<uint64_t()>;

  MessagePacketHelper();
  explicit MessagePacketHelper(Clock clock) : clock_(std::move(clock)) {}

  // Reads meta "id"; writes meta "timestamp" (the clock cut to 32 bits).
  std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta);
  // Writes meta "id" and "timestamp"; the length has no upper bound.
  MessagePacket::Header UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta);

 private:
  Clock clock_;
};

}  // namespace audio
}  // namespace vexa
