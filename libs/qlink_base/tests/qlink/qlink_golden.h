// A small big-endian writer and reader written by hand for the tests, so
// that the expected bytes do not come from the library's own codec.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace golden {

inline std::string U8(uint8_t v) { return std::string(1, static_cast<char>(v)); }
inline std::string U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)) + U8(static_cast<uint8_t>(v)); }
inline std::string U32(uint32_t v) { return U16(static_cast<uint16_t>(v >> 16)) + U16(static_cast<uint16_t>(v)); }
inline std::string U64(uint64_t v) { return U32(static_cast<uint32_t>(v >> 32)) + U32(static_cast<uint32_t>(v)); }
inline std::string Text(const std::string& s) { return U16(static_cast<uint16_t>(s.size())) + s; }

// Header (length counts the header) and body.
inline std::string Packet(uint8_t code, uint64_t sn, const std::string& body = std::string()) {
  return U32(static_cast<uint32_t>(14 + body.size())) + U8(code) + U8(0) + U64(sn) + body;
}

// Reads the same encoding back; throws std::out_of_range past the end.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : s_(bytes) {}
  uint8_t U8() { return static_cast<uint8_t>(Take(1)[0]); }
  uint16_t U16() {
    const std::string b = Take(2);
    return static_cast<uint16_t>((static_cast<uint8_t>(b[0]) << 8) | static_cast<uint8_t>(b[1]));
  }
  uint32_t U32() {
    const uint32_t hi = U16();
    return (hi << 16) | U16();
  }
  uint64_t U64() {
    const uint64_t hi = U32();
    return (hi << 32) | U32();
  }
  std::string Text() { return Take(U16()); }
  size_t left() const { return s_.size() - pos_; }

 private:
  std::string Take(size_t n) {
    if (left() < n) throw std::out_of_range("golden reader: not enough data");
    const std::string out = s_.substr(pos_, n);
    pos_ += n;
    return out;
  }
  const std::string& s_;
  size_t pos_ = 0;
};

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace golden
