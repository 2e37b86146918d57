// Bit-level writer of the RTMP header formats.
#pragma once

#include <cstdint>

namespace rtmp {

struct BitsBuffer {
  unsigned char* data = nullptr;
  unsigned char mask = 0x80;  // the bit of data[index] written next
  int index = 0;
  int size = 0;  // not consulted: the caller sizes the array
};

// Writes the low n bits (1 to 64) of value, most significant first; n below
// 1 writes nothing. No bounds check.
void BitsWrite(BitsBuffer* bits, int n, uint64_t value);

// The bytes of a 32-bit value in reverse order.
uint32_t TransformBitEndian(uint32_t value);

}  // namespace rtmp
