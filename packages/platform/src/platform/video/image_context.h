// In place of a GPU image context: renders one pixel buffer into another,
// converting between 'BGRA' and '420v' at the source's size. Nothing is
// scaled: where the two sizes differ only the overlapping top-left region of
// the target is written. One context belongs to one thread.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class PixelBuffer;

class ImageContext {
 public:
  static std::unique_ptr<ImageContext> Create();
  ~ImageContext();
  ImageContext(const ImageContext&) = delete;
  ImageContext& operator=(const ImageContext&) = delete;

  // Locks both buffers for the render. 0 on success, else a non-zero status
  // (unknown buffer type, or the conversion failed).
  int32_t Render(PixelBuffer& source, PixelBuffer& target);

 private:
  ImageContext() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
