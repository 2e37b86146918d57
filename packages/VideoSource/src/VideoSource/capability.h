// One video stream a receiver can decode or an encoder can produce.
#pragma once

#include <cstdint>
#include <string>

#include "VideoSource/pixmap/pixmap_utils.h"

namespace video_common {

inline constexpr FourCC kFourCCH264 = MakeFourCC('H', '2', '6', '4');
inline constexpr FourCC kFourCCH265 = MakeFourCC('H', '2', '6', '5');
inline constexpr FourCC kFourCCRAW0 = MakeFourCC('R', 'A', 'W', '0');

// All fields zero stands for no capability.
struct Capability {
  FourCC codec;
  FourCC pixfmt;
  uint16_t max_width = 0;
  uint16_t max_height = 0;
  uint8_t max_frame_rate = 0;

  // "[codec = H264, pixfmt = NV12, max_width = 1920, max_height= 1080,
  // max_frame_rate = 30]"; all four characters of each code, NULs included.
  operator std::string() const;  // NOLINT: the log lines convert implicitly

  // Same codec and pixel format, and no limit below the other's.
  bool Covers(const Capability& other) const {
    return codec == other.codec && pixfmt == other.pixfmt && max_width >= other.max_width &&
           max_height >= other.max_height && max_frame_rate >= other.max_frame_rate;
  }

  bool operator==(const Capability& o) const {
    return codec == o.codec && pixfmt == o.pixfmt && max_width == o.max_width && max_height == o.max_height &&
           max_frame_rate == o.max_frame_rate;
  }
  bool operator!=(const Capability& o) const { return !(*this == o); }
};

}  // namespace video_common
