// Heart beats on the wire: the 16-byte V1 beat (conv, seq, ~seq big-endian,
// then the version little-endian) and the 4-byte V2 beat (seq, never 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

inline constexpr size_t kHeartBeatV1PacketSize = 16;
inline constexpr size_t kHeartBeatPacketV2Size = 4;

struct HeartBeatV1Packet {
  HeartBeatV1Packet() = default;
  HeartBeatV1Packet(uint32_t conv, uint32_t seq);
  uint32_t conv = 0;
  uint32_t seq_num = 0;
  uint32_t invert_seq_num = 0;
  uint32_t version = 0;
};

struct HeartBeatV2Packet {
  HeartBeatV2Packet() = default;
  explicit HeartBeatV2Packet(uint32_t s) : seq(s) {}
  uint32_t seq = 0;
};

// 16 bytes, or empty for an illegal value.
std::vector<uint8_t> Serialize(const HeartBeatV1Packet& packet);
bool Deserialize(const uint8_t* data, size_t size, HeartBeatV1Packet& out);
std::string ToString(const HeartBeatV1Packet& packet);

// 4 bytes, or empty for seq 0.
std::vector<uint8_t> Serialize(const HeartBeatV2Packet& packet);
bool Deserialize(const uint8_t* data, size_t size, HeartBeatV2Packet& out);

}  // namespace vexa
