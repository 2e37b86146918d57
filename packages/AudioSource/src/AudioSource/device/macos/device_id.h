// Device ids are the decimal text of an audio object id. Anything else
// (signs, spaces, other bases, more than 32 bits) names no device.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace audiosource {

inline std::optional<uint32_t> ParseDeviceId(const std::string& id) {
  if (id.empty() || id[0] < '0' || id[0] > '9') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(id.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(v);
}

}  // namespace audiosource
