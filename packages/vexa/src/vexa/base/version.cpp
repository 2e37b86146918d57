#include "vexa/base/version.h"

#include "kvlog/log_fmt.h"

namespace vexa {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits from text[pos], in 16 bits; pos ends on the first non-digit.
uint16_t ReadNumber(const std::string& text, size_t& pos) {
  uint16_t value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    value = static_cast<uint16_t>(value * 10 + (text[pos] - '0'));
    ++pos;
  }
  return value;
}

const Version& ParsedVersion() {
  static const Version version = ParseVersion();
  return version;
}

}  // namespace

Version ParseVersion() {
  const std::string text = kVersionName;
  Version v;
  size_t pos = 0;
  if (pos < text.size()) v.release = text[pos];
  pos = 2;  // the second character is the '.' after the letter
  v.major = ReadNumber(text, pos);
  if (pos < text.size()) ++pos;  // the character that ended the major run
  v.minor = ReadNumber(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    v.patch = ReadNumber(text, pos);
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      v.build = ReadNumber(text, pos);
    } else {
      v.build = -1;
    }
  } else {
    v.patch = -1;
    v.build = -1;
  }
  KVLOGI("VEXA", "Version {}, {}, {}, {}, {}", v.release, v.major, v.minor, v.patch, v.build);
  return v;
}

uint16_t GetMajorVersion() { return ParsedVersion().major; }

std::string GetVersionName() {
  ParsedVersion();
  return std::string(kVersionName);
}

}  // namespace vexa
