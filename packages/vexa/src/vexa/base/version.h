// Version of the transport library.
#pragma once

#include <cstdint>
#include <string>

namespace vexa {

// Release letter '.' major '.' minor '.' patch '-' suffix.
inline constexpr const char kVersionName[] = "R.5.20.12-2264cd";

struct Version {
  char release = 0;
  uint16_t major = 0;
  uint16_t minor = 0;
  int patch = -1;
  int build = -1;
};

// Parses kVersionName and logs the parts.
Version ParseVersion();
// Both parse once per process, on the first call of either.
uint16_t GetMajorVersion();
std::string GetVersionName();

}  // namespace vexa
