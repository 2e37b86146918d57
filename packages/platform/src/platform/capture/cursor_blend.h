// Blends a straight-alpha cursor picture into BGRA memory with its top-left
// corner at (left, top), clipped to the target; an empty cursor draws nothing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/capture/screen_capture.h"

namespace platform {

inline void BlendCursor(uint8_t* data, size_t bytes_per_row, uint32_t width, uint32_t height,
                        const CursorImage& cursor, int64_t left, int64_t top) {
  const CapturedImage& c = cursor.image;
  if (data == nullptr || c.width == 0 || c.height == 0 || c.pixels.size() < c.bytes_per_row * c.height) return;
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(left + c.width, width);
  const int64_t y1 = std::min<int64_t>(top + c.height, height);
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t* s = c.pixels.data() + static_cast<size_t>(y - top) * c.bytes_per_row;
    uint8_t* d = data + static_cast<size_t>(y) * bytes_per_row;
    for (int64_t x = x0; x < x1; ++x) {
      const uint8_t* sp = s + (x - left) * 4;
      uint8_t* dp = d + x * 4;
      const unsigned a = sp[3];
      if (a == 0) continue;
      for (int i = 0; i < 3; ++i) dp[i] = static_cast<uint8_t>((sp[i] * a + dp[i] * (255 - a)) / 255);
      dp[3] = 0xff;
    }
  }
}

}  // namespace platform
