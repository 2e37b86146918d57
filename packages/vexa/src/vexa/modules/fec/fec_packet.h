// FEC packet: an 8-byte big-endian header (group id u32, index u8, k u8,
// length u16) followed by `length` payload bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

constexpr size_t kFecHeaderSize = 8;
constexpr int kFecGroupSize = 5;

struct FecPacketHeader {
  uint32_t group_id = 0;
  uint8_t index = 0;
  uint8_t k = 0;
  uint16_t length = 0;
};

struct FecPacket {
  FecPacketHeader header;
  std::vector<uint8_t> data;
};

// Group id 0 is legal only for the k-change request form: k != 0 and
// (length != 0 or index == 0).
bool IsLegal(const FecPacketHeader& header);

// Writes the 8 header bytes big-endian to out.
void WriteHeader(const FecPacketHeader& header, uint8_t* out);

// Header then data; empty (with an error line) for an illegal header or a
// data size other than length.
std::vector<uint8_t> Serialize(const FecPacket& packet);

// False for a null pointer, fewer than 8 bytes or an illegal header.
bool Deserialize(const uint8_t* data, size_t size, FecPacketHeader& header);

// Also false when fewer than 8 + length bytes are given; packet is unchanged on failure.
bool Deserialize(const uint8_t* data, size_t size, FecPacket& packet);

std::string ToString(const FecPacketHeader& header);
std::string ToString(const FecPacket& packet);

}  // namespace vexa
