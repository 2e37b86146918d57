#include "VideoSource/pixmap/vector_pixmap.h"

#include <cstring>

#include "VideoSource/resource/macos/macos_resource.h"

namespace videosource {

VectorPixmap::VectorPixmap(std::shared_ptr<MacosResource> resource, uint16_t width, uint16_t height,
                           video_common::FourCC fourcc, uint8_t align)
    : VectorPixmap(std::move(resource), CalcLinesize(width, align, fourcc), nullptr, width, height, fourcc) {}

VectorPixmap::VectorPixmap(std::shared_ptr<MacosResource> resource, uint16_t linesize, const uint8_t* data,
                           uint16_t width, uint16_t height, video_common::FourCC fourcc)
    : resource_(std::move(resource)) {
  Reset(linesize, width, height, fourcc);
  const size_t total = GetTotalLength();
  pixels_ = resource_ ? resource_->ObtainVector(total) : std::make_shared<std::vector<uint8_t>>(total);
  if (data != nullptr && total > 0) std::memcpy(pixels_->data(), data, total);
}

void VectorPixmap::Reset(uint16_t linesize, uint16_t width, uint16_t height, video_common::FourCC fourcc) {
  linesize_ = linesize;
  width_ = width;
  height_ = height;
  fourcc_ = fourcc;
}

}  // namespace videosource
