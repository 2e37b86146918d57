// One video stream a receiver can decode or an encoder can produce.
#pragma once

#include <cstdint>
#include <string>

#include "VideoSource/pixmap/pixmap_utils.h"

namespace video_common {

inline constexpr FourCC kFourCCH264 = MakeFourCC('H', '2', '6', '4');
inline constexpr FourCC kFourCCH265 = MakeFourCC('H', '2', '6', '5');
inline constexpr FourCC kFourCCVP80 = MakeFourCC('V', 'P', '8', '0');
inline constexpr FourCC kFourCCVP90 = MakeFourCC('V', 'P', '9', '0');
inline constexpr FourCC kFourCCMJPG = MakeFourCC('M', 'J', 'P', 'G');
inline constexpr FourCC kFourCCRAW0 = MakeFourCC('R', 'A', 'W', '0');

// All fields zero stands for no capability.
struct Capability {
  FourCC codec;
  FourCC pixfmt;
  uint16_t max_width = 0;
  uint16_t max_height = 0;
  uint8_t max_frame_rate = 0;

  constexpr Capability() = default;
  constexpr Capability(FourCC codec, FourCC pixfmt, uint16_t max_width, uint16_t max_height, uint8_t max_frame_rate)
      : codec(codec), pixfmt(pixfmt), max_width(max_width), max_height(max_height), max_frame_rate(max_frame_rate) {}
  // From the texts of older receivers: codec "h264", "h265", "vp8", "vp9",
  // "mjpg" or "raw"; pixel format "NV12", "YUY2", "AYUV" or "BGRA"; anything
  // else gives code 0. 8294400 pixels mean 3840 x 2160, any other count
  // 1920 x 1080.
  Capability(const std::string& codec_text, const std::string& pixfmt_text, uint32_t pixel_count,
             uint8_t frame_rate);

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
