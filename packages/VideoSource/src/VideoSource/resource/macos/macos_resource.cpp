#include "VideoSource/resource/macos/macos_resource.h"

#include <x264.h>

#include "kvlog/log_fmt.h"
#include "platform/video/pixel_buffer.h"

namespace videosource {

namespace {

// x264's picture record does not keep the shape it was made for; the deleter
// does.
struct X264PictureDeleter {
  uint16_t width;
  uint16_t height;
  int csp;
  void operator()(x264_picture_t* picture) const {
    x264_picture_clean(picture);
    delete picture;
  }
};

}  // namespace

std::shared_ptr<ByteVector> MacosResource::ObtainVector(size_t size) {
  return Fetch<ByteVector>(
      [size](const std::shared_ptr<ByteVector>& vector) {
        if (vector->capacity() < size) return false;
        vector->resize(size);
        return true;
      },
      [size] { return std::make_shared<ByteVector>(size); });
}

std::shared_ptr<x264_picture_t> MacosResource::ObtainX264Picture(uint16_t width, uint16_t height, int csp) {
  return Fetch<x264_picture_t>(
      [=](const std::shared_ptr<x264_picture_t>& picture) {
        const auto* shape = std::get_deleter<X264PictureDeleter>(picture);
        return shape != nullptr && shape->width == width && shape->height == height && shape->csp == csp;
      },
      [=]() -> std::shared_ptr<x264_picture_t> {
        auto* picture = new x264_picture_t{};
        if (x264_picture_alloc(picture, csp, width, height) < 0) {
          delete picture;
          return nullptr;
        }
        return std::shared_ptr<x264_picture_t>(picture, X264PictureDeleter{width, height, csp});
      });
}

std::shared_ptr<platform::PixelBuffer> MacosResource::ObtainCVPixelBuffer(uint16_t width, uint16_t height,
                                                                          uint32_t pixel_format) {
  return Fetch<platform::PixelBuffer>(
      [=](const std::shared_ptr<platform::PixelBuffer>& buffer) {
        return buffer->Width() == width && buffer->Height() == height && buffer->PixelFormat() == pixel_format;
      },
      [=]() -> std::shared_ptr<platform::PixelBuffer> {
        // Plain memory here; the buffers need no GPU or surface backing.
        platform::PixelBuffer* buffer = nullptr;
        int32_t status = platform::PixelBuffer::Create(width, height, pixel_format, &buffer);
        if (status != platform::kPixelBufferSuccess) {
          KVLOGE("VIDEO_SOURCE", "Error({}) when CVPixelBufferCreate", status);
          return nullptr;
        }
        return std::shared_ptr<platform::PixelBuffer>(buffer, [](platform::PixelBuffer* b) { b->Release(); });
      });
}

}  // namespace videosource
