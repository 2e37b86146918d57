// Property values of the audio HALs as the bytes a caller reads.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio_hal.h"

namespace platform {
namespace audio_bytes {

template <typename T>
std::vector<uint8_t> Bytes(const T& value) {
  std::vector<uint8_t> out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

inline std::vector<uint8_t> IdBytes(const std::vector<AudioObjectId>& ids) {
  std::vector<uint8_t> out(ids.size() * sizeof(AudioObjectId));
  if (!ids.empty()) std::memcpy(out.data(), ids.data(), out.size());
  return out;
}

// The string with its terminating NUL.
inline std::vector<uint8_t> StringBytes(const std::string& s) {
  return std::vector<uint8_t>(s.c_str(), s.c_str() + s.size() + 1);
}

}  // namespace audio_bytes
}  // namespace platform
