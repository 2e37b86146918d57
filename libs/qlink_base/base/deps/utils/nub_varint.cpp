#include "base/deps/utils/nub_varint.h"

namespace nub {

int Varint::varint_size32(uint32_t value) { return varint_size64(value); }

int Varint::varint_size64(uint64_t value) {
  int n = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++n;
  }
  return n;
}

int Varint::write_u32(uint32_t value, uint8_t* buf) { return write_u64(value, buf); }

int Varint::write_u64(uint64_t value, uint8_t* buf) {
  int n = 0;
  while (value >= 0x80) {
    buf[n++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  buf[n++] = static_cast<uint8_t>(value);
  return n;
}

int Varint::read_u32(const uint8_t* buf, size_t length, uint32_t& out) {
  uint32_t value = 0;
  for (size_t i = 0; i < 5; ++i) {
    if (i >= length) return 0;
    value |= static_cast<uint32_t>(buf[i] & 0x7F) << (7 * i);
    if (!(buf[i] & 0x80)) {
      out = value;
      return static_cast<int>(i + 1);
    }
  }
  // A longer (64-bit) encoding: skip up to the byte that ends it.
  for (size_t i = 5; i < 10; ++i) {
    if (i >= length) return 0;
    if (!(buf[i] & 0x80)) {
      out = value;
      return static_cast<int>(i + 1);
    }
  }
  return 0;
}

int Varint::read_u64(const uint8_t* buf, size_t length, uint64_t& out) {
  uint64_t value = 0;
  for (size_t i = 0; i < 10; ++i) {
    if (i >= length) return 0;
    value |= static_cast<uint64_t>(buf[i] & 0x7F) << (7 * i);
    if (!(buf[i] & 0x80)) {
      out = value;
      return static_cast<int>(i + 1);
    }
  }
  return 0;
}

int Varint::read(const uint8_t* buf, size_t length, int64_t& out) {
  uint64_t v = 0;
  const int n = read_u64(buf, length, v);
  if (n == 0) return 0;
  out = static_cast<int64_t>((v >> 1) ^ (~(v & 1) + 1));
  return n;
}

}  // namespace nub
