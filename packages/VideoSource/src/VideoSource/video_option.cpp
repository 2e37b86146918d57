#include "VideoSource/video_option.h"

#include <cstdlib>

#include <fmt/format.h>

namespace videosource {

namespace {
const char* Flag(bool value) { return value ? "true" : "false"; }
}  // namespace

DefaultOption GetDefaultOption() {
  DefaultOption option;
  option.capture.output_format_allways_bgra = std::getenv("VIDEO_SOURCE_CAPTURE_USE_BGRA") != nullptr;
  return option;
}

bool operator==(const CaptureOption& a, const CaptureOption& b) {
  return a.hardware_accelerate == b.hardware_accelerate && a.capture_cursor == b.capture_cursor &&
         a.frame_rate == b.frame_rate;
}

bool operator!=(const CaptureOption& a, const CaptureOption& b) { return !(a == b); }

std::string ToString(const CaptureOption& option) {
  return fmt::format("frame_rate = {}, capture_cursor = {}, hardware accelerate = {}", option.frame_rate,
                     Flag(option.capture_cursor), Flag(option.hardware_accelerate));
}

bool IsValid(const CaptureOption& option) {
  // A rate of 0 would be divided by downstream.
  return option.capture_cursor && option.frame_rate > 0 && option.frame_rate < 145;
}

bool operator==(const EncodeOption& a, const EncodeOption& b) {
  return a.hardware_accelerate == b.hardware_accelerate && a.hd_mode == b.hd_mode && a.iqo_mode == b.iqo_mode &&
         a.frame_rate == b.frame_rate && a.min_frame_rate == b.min_frame_rate && a.bitrate == b.bitrate &&
         a.max_bitrate == b.max_bitrate && a.max_resolution == b.max_resolution;
}

bool operator!=(const EncodeOption& a, const EncodeOption& b) { return !(a == b); }

std::string ToString(const EncodeOption& option) {
  return fmt::format(
      "bitrate = {}, max_bitrate = {}, frame_rate = {}, min_frame_rate = {}, hd mode = {}, hardware accelerate = {}, "
      "iqo mode = {}, max_resolution = {} x {}",
      option.bitrate, option.max_bitrate, static_cast<unsigned>(option.frame_rate),
      static_cast<unsigned>(option.min_frame_rate), Flag(option.hd_mode), Flag(option.hardware_accelerate),
      Flag(option.iqo_mode), option.max_resolution.width, option.max_resolution.height);
}

bool IsValid(const EncodeOption& option) {
  const auto width = static_cast<int32_t>(option.max_resolution.width);
  const auto height = static_cast<int32_t>(option.max_resolution.height);
  // Sides compared as signed values must be positive too, and a rate of 0
  // would be divided by downstream.
  return option.bitrate <= 102400 && option.max_bitrate <= 102400 && option.frame_rate > 0 &&
         option.frame_rate <= 144 && option.min_frame_rate <= option.frame_rate && height > 0 && height <= 10000 &&
         width > 0 && width <= 10000;
}

}  // namespace videosource
