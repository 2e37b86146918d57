// The capture and encode options of a video source, their defaults, and the
// functions that compare, print and validate them.
#pragma once

#include <cstdint>
#include <string>

#include "VideoSource/pixmap/pixmap_utils.h"

namespace videosource {

struct CaptureOption {
  bool hardware_accelerate = true;
  bool capture_cursor = true;
  uint32_t frame_rate = 30;
  // Default: whether VIDEO_SOURCE_CAPTURE_USE_BGRA is set (see GetDefaultOption).
  bool output_format_allways_bgra = false;
  bool snapshot_mode = false;
};

struct EncodeOption {
  bool hardware_accelerate = true;
  bool hd_mode = false;
  bool iqo_mode = false;
  uint8_t frame_rate = 30;
  uint8_t min_frame_rate = 0;  // 0: one frame per second
  uint32_t bitrate = 0;        // kbit/s; 0 lets the encoder choose
  uint32_t max_bitrate = 0;    // kbit/s; 0 lets the encoder choose
  video_common::Resolution max_resolution{1920, 1080};
};

struct DefaultOption {
  CaptureOption capture;
  EncodeOption encode;
};

// Reads VIDEO_SOURCE_CAPTURE_USE_BGRA on every call; set to anything, even
// the empty string, it turns BGRA output on.
DefaultOption GetDefaultOption();

// Compares hardware_accelerate, capture_cursor and frame_rate only.
bool operator==(const CaptureOption& a, const CaptureOption& b);
bool operator!=(const CaptureOption& a, const CaptureOption& b);
std::string ToString(const CaptureOption& option);
// Cursor on and 1 to 144 frames per second.
bool IsValid(const CaptureOption& option);

bool operator==(const EncodeOption& a, const EncodeOption& b);
bool operator!=(const EncodeOption& a, const EncodeOption& b);
std::string ToString(const EncodeOption& option);
// Bit rates up to 102400, 1 to 144 frames per second, the minimum frame rate
// not above the frame rate, and each side of max_resolution 1 to 10000.
bool IsValid(const EncodeOption& option);

}  // namespace videosource
