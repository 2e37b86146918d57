// Shared pieces of the connect-code codec: the decoded address, the receiver
// ports a first-generation code can carry, and code/number/address text
// conversions. Nothing here throws or logs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wispcode {

// Empty ip and port 0 when a code is not valid.
struct PinAddress {
  std::string ip;
  uint16_t port = 0;
};

inline constexpr std::array<uint16_t, 4> kPortVector{7382, 7383, 7384, 7385};

// The code read as a base-32 number over the 32-character alphabet, first
// character most significant; -1 for a character outside it, an alphabet
// that is not 32 characters or a code too long for 63 bits.
int64_t PinToNumber(std::string_view code, std::string_view alphabet);

// `length` characters, the most significant 5-bit group first; empty for a
// negative number, a length over 12 or an alphabet that is not 32 characters.
std::string NumberToPin(int64_t number, size_t length, std::string_view alphabet);

// Dotted-decimal text of a host-order address, most significant octet first.
std::string U32ToIpv4Str(uint32_t address);

// Strict dotted-decimal IPv4 text to a host-order address.
bool Ipv4StrToU32(const std::string& text, uint32_t* address);

namespace detail {
// A value drawn uniformly from 0 to count - 1 with the system's random device.
uint32_t DrawRandom(uint32_t count);
}  // namespace detail

}  // namespace wispcode
