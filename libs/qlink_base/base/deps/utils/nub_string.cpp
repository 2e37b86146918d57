#include "qlink_base/nub_string.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace nub {

std::string toString(const char* format, ...) {
  if (!format) return std::string();
  size_t room = 1024;
  const size_t kLimit = 10485760;
  while (room < kLimit) {
    std::vector<char> buf(room + 1);
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    if (n < 0) {
      room *= 2;
    } else if (static_cast<size_t>(n) > room) {
      room = static_cast<size_t>(n);
    } else {
      return std::string(buf.data(), static_cast<size_t>(n));
    }
  }
  return std::string();
}

std::string toHexString(const unsigned char* bytes, int count) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  if (!bytes || count <= 0) return out;
  out.reserve(static_cast<size_t>(count) * 3);
  for (int i = 0; i < count; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
    out.push_back(' ');
  }
  return out;
}

int64_t atoll(const char* text) {
  if (!text) return 0;
  // Each leading minus negates the value of the rest.
  bool negative = false;
  while (*text == '-') {
    negative = !negative;
    ++text;
  }
  if (*text < '0' || *text > '9') return 0;
  const uint64_t kMax = 9223372036854775807ULL;
  uint64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    const unsigned digit = static_cast<unsigned>(*text - '0');
    if (value > (kMax - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  const auto v = static_cast<int64_t>(value);
  return negative ? -v : v;
}

bool isNumeric(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

void replace(std::string& text, const std::string& find, const std::string& replacement) {
  if (find.empty() || find == replacement) return;
  size_t pos = 0;
  while ((pos = text.find(find, pos)) != std::string::npos) {
    text.replace(pos, find.size(), replacement);
    pos += replacement.size();
  }
}

void trim(std::string& text, const std::string& set) {
  if (set.empty()) return;
  const size_t first = text.find_first_not_of(set);
  if (first == std::string::npos) return;
  const size_t last = text.find_last_not_of(set);
  text = text.substr(first, last - first + 1);
}

}  // namespace nub
