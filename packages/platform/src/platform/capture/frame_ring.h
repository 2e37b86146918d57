// The buffers of one display stream: at most `depth` of them, a buffer being
// free again once the stream holds its only reference.
#pragma once

#include <vector>

#include "platform/video/pixel_buffer.h"

namespace platform {

class FrameRing {
 public:
  FrameRing(uint32_t width, uint32_t height, PixelFormatType format, int depth)
      : width_(width), height_(height), format_(format), depth_(depth < 1 ? 1 : depth) {}
  ~FrameRing() {
    for (auto* b : buffers_) b->Release();
  }
  FrameRing(const FrameRing&) = delete;
  FrameRing& operator=(const FrameRing&) = delete;

  // A free buffer (owned by the ring), or null when all are held elsewhere.
  PixelBuffer* Acquire() {
    for (auto* b : buffers_) {
      if (b->RetainCount() == 1) return b;
    }
    if (static_cast<int>(buffers_.size()) >= depth_) return nullptr;
    PixelBuffer* made = nullptr;
    if (PixelBuffer::Create(width_, height_, format_, &made) != kPixelBufferSuccess) return nullptr;
    buffers_.push_back(made);
    return made;
  }

 private:
  uint32_t width_;
  uint32_t height_;
  PixelFormatType format_;
  int depth_;
  std::vector<PixelBuffer*> buffers_;
};

}  // namespace platform
