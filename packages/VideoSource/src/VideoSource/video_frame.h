// The records handed to a video source's output callbacks.
#pragma once

#include <cstdint>
#include <vector>

#include "VideoSource/capability.h"
#include "VideoSource/pixmap/pixmap_utils.h"

namespace videosource {

// One encoded frame; `data` refers to the sample's memory for the duration
// of the callback only.
struct VideoFrame {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t timestamp = 0;  // steady clock, milliseconds, cut to 32 bits
  uint16_t width = 0;
  uint16_t height = 0;
  video_common::Capability capability;
  bool idr = false;
};

// One cursor update. The video source accepts a cursor callback but never
// produces these.
struct CursorFrame {
  std::vector<uint8_t> image;
  uint32_t timestamp = 0;
  video_common::Rect rect;
  video_common::Resolution resolution;
  uint8_t scale = 0;
};

}  // namespace videosource
