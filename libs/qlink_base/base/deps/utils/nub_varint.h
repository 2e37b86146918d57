// Base-128 varints as in Protocol Buffers. Readers take the buffer's length
// and return the bytes consumed, or 0 for a truncated or over-long encoding
// (the output then unset).
#pragma once

#include <cstddef>
#include <cstdint>

namespace nub {

class Varint {
 public:
  static int varint_size32(uint32_t value);
  static int varint_size64(uint64_t value);
  static int write_u32(uint32_t value, uint8_t* buf);
  static int write_u64(uint64_t value, uint8_t* buf);
  // A 64-bit encoding read as 32 bits keeps the low bits and skips the rest.
  static int read_u32(const uint8_t* buf, size_t length, uint32_t& out);
  static int read_u64(const uint8_t* buf, size_t length, uint64_t& out);
  // ZigZag-coded signed value.
  static int read(const uint8_t* buf, size_t length, int64_t& out);
};

}  // namespace nub
