// The package's version numbers, parsed from kVersionName.
#pragma once

#include <cstdint>

namespace vexa {
namespace transfer {

struct VersionDetail {
  uint16_t prefix = 0;
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t patch = 0;
  uint16_t build = 0;
};

// Parses kVersionName and logs the result.
VersionDetail ParseVersion();
// Parsed once per process.
VersionDetail GetVersionDetail();
uint16_t GetMajorVersion();
uint16_t GetMinorVersion();

}  // namespace transfer
}  // namespace vexa
