// Pixel access and stream waits shared by the capturer tests.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "platform/video/pixel_buffer.h"

namespace capturetest {

inline platform::PixelBuffer* BufferOf(const std::shared_ptr<videosource::IPixmap>& p) {
  auto* cv = dynamic_cast<videosource::CVPixelPixmap*>(p.get());
  return cv ? cv->GetCVImage() : nullptr;
}

// 0xAARRGGBB of a BGRA pixmap's pixel (x, y from the top left).
inline uint32_t PixelAt(const std::shared_ptr<videosource::IPixmap>& p, int x, int y) {
  auto* b = BufferOf(p);
  const uint8_t* px = b->BaseAddress() + static_cast<size_t>(y) * b->BytesPerRow() + static_cast<size_t>(x) * 4;
  return uint32_t{px[0]} | uint32_t{px[1]} << 8 | uint32_t{px[2]} << 16 | uint32_t{px[3]} << 24;
}

// Captures until the predicate holds for a frame or the time is up.
template <typename Capturer, typename Pred>
std::shared_ptr<videosource::IPixmap> CaptureUntil(Capturer& c, Pred pred,
                                                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (auto p = c.Capture()) {
      if (pred(p)) return p;
    }
  }
  return nullptr;
}

}  // namespace capturetest
