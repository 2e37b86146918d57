#include "platform/capture/convert.h"

#include <libyuv/convert_from_argb.h>
#include <libyuv/scale_argb.h>

#include <cstring>
#include <vector>

namespace platform {

bool CopyBGRA(const uint8_t* data, size_t bytes_per_row, uint32_t width, uint32_t height, PixelBuffer* target) {
  if (data == nullptr || target == nullptr || width == 0 || height == 0) return false;
  const uint32_t w = target->Width();
  const uint32_t h = target->Height();
  std::vector<uint8_t> scaled;
  if (w != width || h != height) {
    scaled.resize(size_t{w} * h * 4);
    libyuv::ARGBScale(data, static_cast<int>(bytes_per_row), static_cast<int>(width), static_cast<int>(height),
                      scaled.data(), static_cast<int>(w * 4), static_cast<int>(w), static_cast<int>(h),
                      libyuv::kFilterBilinear);
    data = scaled.data();
    bytes_per_row = size_t{w} * 4;
  }
  if (target->PixelFormat() == kPixelFormat32BGRA) {
    uint8_t* out = target->BaseAddress();
    for (uint32_t y = 0; y < h; ++y) {
      const auto* s = reinterpret_cast<const uint32_t*>(data + y * bytes_per_row);
      auto* d = reinterpret_cast<uint32_t*>(out + y * target->BytesPerRow());
      for (uint32_t x = 0; x < w; ++x) d[x] = s[x] | 0xff000000u;
    }
    return true;
  }
  if (target->PixelFormat() != kPixelFormat420YpCbCr8BiPlanar) return false;
  libyuv::ARGBToNV12(data, static_cast<int>(bytes_per_row), target->BaseAddressOfPlane(0),
                     static_cast<int>(target->BytesPerRowOfPlane(0)), target->BaseAddressOfPlane(1),
                     static_cast<int>(target->BytesPerRowOfPlane(1)), static_cast<int>(w), static_cast<int>(h));
  return true;
}

}  // namespace platform
