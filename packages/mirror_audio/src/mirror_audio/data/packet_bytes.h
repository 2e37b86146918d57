// Big-endian fields of the mirror-audio packet headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexa {
namespace audio {
namespace packet_bytes {

inline void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline uint32_t GetU32(const uint8_t* data) {
  return (uint32_t{data[0]} << 24) | (uint32_t{data[1]} << 16) | (uint32_t{data[2]} << 8) | uint32_t{data[3]};
}

}  // namespace packet_bytes
}  // namespace audio
}  // namespace vexa
