#include "file_transfer/utils/version.h"

#include <cctype>

#include "file_transfer/common/file_transfer_protocol.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace transfer {

namespace {

// Accumulates the digits at text[pos...] and leaves pos on the first non-digit.
uint16_t ReadNumber(const char* text, size_t& pos) {
  uint16_t value = 0;
  while (std::isdigit(static_cast<unsigned char>(text[pos]))) {
    value = static_cast<uint16_t>(value * 10 + (text[pos] - '0'));
    ++pos;
  }
  return value;
}

}  // namespace

VersionDetail ParseVersion() {
  const char* text = kVersionName;
  VersionDetail detail;
  detail.prefix = static_cast<unsigned char>(text[0]);
  size_t pos = 2;
  detail.major = ReadNumber(text, pos);
  if (text[pos] != '\0') ++pos;  // the separator, whatever it is
  detail.minor = ReadNumber(text, pos);
  detail.patch = 65535;
  detail.build = 65535;
  if (text[pos] == '.') {
    ++pos;
    detail.patch = ReadNumber(text, pos);
    if (text[pos] == '.') {
      ++pos;
      detail.build = ReadNumber(text, pos);
    }
  }
  KVLOGI(kLogTag, "Version {}, {}, {}, {}, {}", static_cast<char>(detail.prefix), detail.major, detail.minor,
         detail.patch, detail.build);
  return detail;
}

VersionDetail GetVersionDetail() {
  static const VersionDetail detail = ParseVersion();
  return detail;
}

uint16_t GetMajorVersion() { return GetVersionDetail().major; }
uint16_t GetMinorVersion() { return GetVersionDetail().minor; }

}  // namespace transfer
}  // namespace vexa
