#include "base/deps/rtmp/rtmp_bits.h"

namespace rtmp {

void BitsWrite(BitsBuffer* bits, int n, uint64_t value) {
  if (n < 1) return;
  if (n > 64) n = 64;
  for (int i = n - 1; i >= 0; --i) {
    unsigned char& byte = bits->data[bits->index];
    if ((value >> i) & 1u)
      byte |= bits->mask;
    else
      byte &= static_cast<unsigned char>(~bits->mask);
    bits->mask >>= 1;
    if (bits->mask == 0) {
      bits->mask = 0x80;
      ++bits->index;
    }
  }
}

uint32_t TransformBitEndian(uint32_t value) {
  return ((value & 0xFFu) << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24);
}

}  // namespace rtmp
