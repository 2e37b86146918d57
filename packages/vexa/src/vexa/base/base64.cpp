#include "vexa/base/base64.h"

#include <openssl/evp.h>

#include <algorithm>

#include <limits>

namespace vexa {
namespace base64 {
namespace {

// Value of a base64 digit, or -1.
int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Encode(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  // EVP_EncodeBlock takes an int length; split larger inputs at a multiple of 3.
  constexpr size_t kChunk = 3 * (1u << 28);
  std::string out;
  out.reserve(4 * ((size + 2) / 3));
  std::vector<unsigned char> buffer;
  for (size_t offset = 0; offset < size; offset += kChunk) {
    const size_t n = std::min(kChunk, size - offset);
    buffer.resize(4 * ((n + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(buffer.data(), data + offset, static_cast<int>(n));
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
  }
  return out;
}

std::string Encode(const std::vector<uint8_t>& data) { return Encode(data.data(), data.size()); }

bool Decode(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  const size_t size = text.size();
  if (size == 0) return true;
  if (size % 4 != 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  size_t padding = 0;
  if (text[size - 1] == '=') padding = (text[size - 2] == '=') ? 2 : 1;
  for (size_t i = 0; i < size - padding; ++i) {
    if (DigitValue(text[i]) < 0) return false;
  }
  // Bits below the last full byte must be zero, so that each byte string has
  // exactly one encoding.
  const int last = DigitValue(text[size - padding - 1]);
  if (padding == 1 && (last & 0x03) != 0) return false;
  if (padding == 2 && (last & 0x0f) != 0) return false;

  std::vector<uint8_t> buffer(size / 4 * 3);
  const int n = EVP_DecodeBlock(buffer.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(size));
  if (n < 0 || static_cast<size_t>(n) != buffer.size()) return false;
  buffer.resize(buffer.size() - padding);
  out = std::move(buffer);
  return true;
}

}  // namespace base64
}  // namespace vexa
