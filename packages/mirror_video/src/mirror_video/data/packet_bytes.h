// Big-endian fields of the mirror-video packet headers and the log line of
// a header that cannot be right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexa {
namespace video {
namespace packet_bytes {

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
  for (size_t i = sizeof(T); i > 0; --i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * (i - 1))));
}

template <typename T>
T Get(const uint8_t* data) {
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value = (value << 8) | data[i];
  return static_cast<T>(value);
}

// Logs "Receive bad packet, data: ..." with at most the first 50 bytes.
void LogBadPacket(const uint8_t* data, size_t available);

}  // namespace packet_bytes
}  // namespace video
}  // namespace vexa
