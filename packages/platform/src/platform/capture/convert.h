// Puts a BGRA picture into a 'BGRA' or '420v' buffer of any size: scaled when
// the sizes differ, converted to video-range NV12 (BT.601) for '420v'.
#pragma once

#include "platform/capture/screen_capture.h"

namespace platform {

// The source's fourth bytes are taken as opaque. False for another type.
bool CopyBGRA(const uint8_t* data, size_t bytes_per_row, uint32_t width, uint32_t height, PixelBuffer* target);
inline bool CopyBGRA(const CapturedImage& image, PixelBuffer* target) {
  return CopyBGRA(image.pixels.data(), image.bytes_per_row, image.width, image.height, target);
}

}  // namespace platform
