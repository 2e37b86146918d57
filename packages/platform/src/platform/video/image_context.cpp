#include "platform/video/image_context.h"

#include <algorithm>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "platform/video/pixel_buffer.h"

namespace platform {

namespace {

AVPixelFormat ToAv(PixelFormatType type) {
  switch (type) {
    case kPixelFormat32BGRA:
      return AV_PIX_FMT_BGRA;
    case kPixelFormat420YpCbCr8BiPlanar:
      return AV_PIX_FMT_NV12;
    default:
      return AV_PIX_FMT_NONE;
  }
}

// Plane pointers and strides of a buffer, as swscale takes them.
void Planes(const PixelBuffer& buffer, uint8_t* data[4], int strides[4]) {
  for (int i = 0; i < 4; ++i) {
    data[i] = nullptr;
    strides[i] = 0;
  }
  if (buffer.PlaneCount() == 0) {
    data[0] = buffer.BaseAddress();
    strides[0] = static_cast<int>(buffer.BytesPerRow());
    return;
  }
  for (size_t i = 0; i < buffer.PlaneCount() && i < 4; ++i) {
    data[i] = buffer.BaseAddressOfPlane(i);
    strides[i] = static_cast<int>(buffer.BytesPerRowOfPlane(i));
  }
}

}  // namespace

struct ImageContext::Impl {
  SwsContext* sws = nullptr;
  ~Impl() { sws_freeContext(sws); }
};

std::unique_ptr<ImageContext> ImageContext::Create() {
  std::unique_ptr<ImageContext> context(new ImageContext());
  context->impl_ = std::make_unique<Impl>();
  return context;
}

ImageContext::~ImageContext() = default;

int32_t ImageContext::Render(PixelBuffer& source, PixelBuffer& target) {
  const AVPixelFormat from = ToAv(source.PixelFormat());
  const AVPixelFormat to = ToAv(target.PixelFormat());
  if (from == AV_PIX_FMT_NONE || to == AV_PIX_FMT_NONE) return kPixelBufferInvalidPixelFormat;
  const int width = static_cast<int>(std::min(source.Width(), target.Width()));
  const int height = static_cast<int>(std::min(source.Height(), target.Height()));
  if (width <= 0 || height <= 0) return kPixelBufferInvalidArgument;

  // Same size on both sides: a format conversion only. Point sampling keeps
  // the chroma of each 2x2 block to that block.
  impl_->sws = sws_getCachedContext(impl_->sws, width, height, from, width, height, to, SWS_POINT | SWS_ACCURATE_RND,
                                    nullptr, nullptr, nullptr);
  if (impl_->sws == nullptr) return kPixelBufferInvalidArgument;

  source.LockBaseAddress(0);
  target.LockBaseAddress(0);
  uint8_t* src[4];
  int src_strides[4];
  uint8_t* dst[4];
  int dst_strides[4];
  Planes(source, src, src_strides);
  Planes(target, dst, dst_strides);
  const int rows = sws_scale(impl_->sws, src, src_strides, 0, height, dst, dst_strides);
  target.UnlockBaseAddress(0);
  source.UnlockBaseAddress(0);
  return rows > 0 ? kPixelBufferSuccess : kPixelBufferInvalidArgument;
}

}  // namespace platform
