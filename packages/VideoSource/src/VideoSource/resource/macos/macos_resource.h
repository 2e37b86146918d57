// The buffer pool of one video source: byte vectors, x264 input pictures and
// pixel buffers, shared by everything that the video source makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "VideoSource/resource/resource_cache.h"

struct x264_picture_t;

namespace platform {
class PixelBuffer;
}

namespace videosource {

using ByteVector = std::vector<uint8_t>;

class MacosResource : public ResourceCache<ByteVector, x264_picture_t, platform::PixelBuffer> {
 public:
  using ResourceCache::ResourceCache;

  // A free vector of at least that capacity, resized to `size` (old bytes
  // kept), or a new zero-filled one.
  std::shared_ptr<ByteVector> ObtainVector(size_t size);
  // A free picture of exactly that shape, or a new one; null when x264
  // cannot allocate it.
  std::shared_ptr<x264_picture_t> ObtainX264Picture(uint16_t width, uint16_t height, int csp);
  // A free buffer of that size and type, or a new one; null (logged) when
  // the type cannot be made.
  std::shared_ptr<platform::PixelBuffer> ObtainCVPixelBuffer(uint16_t width, uint16_t height, uint32_t pixel_format);
};

}  // namespace videosource
