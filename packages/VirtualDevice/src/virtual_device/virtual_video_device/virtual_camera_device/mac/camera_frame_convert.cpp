#include "virtual_device/virtual_video_device/virtual_camera_device/mac/camera_frame_convert.h"

#include <libyuv/convert_from.h>

#include <algorithm>
#include <cstring>

#include "kvlog/log_fmt.h"
#include "platform/video/pixel_buffer.h"
#include "virtual_device/log_tag.h"
#include "virtual_device/utils/resample/audio_resample.h"

namespace virtual_device {

namespace {

std::shared_ptr<I420VideoFrame> MakeI420(uint64_t w, uint64_t h, VideoTimePoint timePoint) {
  const uint64_t half = w / 2;
  return std::make_shared<I420VideoFrame>(
      Resolution{static_cast<uint32_t>(w), static_cast<uint32_t>(h)}, timePoint, static_cast<uint32_t>(w),
      static_cast<uint32_t>(w * h), static_cast<uint32_t>(half), static_cast<uint32_t>(half * h / 2),
      static_cast<uint32_t>(half), static_cast<uint32_t>(half * h / 2));
}

}  // namespace

std::shared_ptr<I420VideoFrame> NV12ToI420Frame(Conver& conver, bool rotate180, bool& logOnce,
                                                const std::shared_ptr<NV12VideoFrame>& frame, uint64_t width,
                                                uint64_t height) {
  auto i420 = MakeI420(width, height, frame->GetTimeStamp());
  const auto src = frame->GetResolution();
  const auto srcY = frame->GetYChannel();
  const auto srcUV = frame->GetUVChannel();
  const auto y = i420->GetYChannel();
  const auto u = i420->GetUChannel();
  const auto v = i420->GetVChannel();
  const int ret = conver.NV122I420(srcY.data, static_cast<int>(srcY.stride), srcUV.data, static_cast<int>(srcUV.stride),
                                   static_cast<int>(src.width), static_cast<int>(src.height), y.data,
                                   static_cast<int>(y.stride), u.data, static_cast<int>(u.stride), v.data,
                                   static_cast<int>(v.stride), static_cast<int>(width), static_cast<int>(height),
                                   rotate180);
  if (ret != 0) {
    // No picture was written: hand on zeros rather than stale heap bytes.
    std::memset(y.data, 0, y.size);
    std::memset(u.data, 0, u.size);
    std::memset(v.data, 0, v.size);
    if (logOnce) KVLOGE(kLogTag, "NV122I420失败");
  }
  logOnce = false;
  return i420;
}

std::shared_ptr<I420VideoFrame> ScaleI420Frame(const std::shared_ptr<I420VideoFrame>& frame, int width, int height) {
  const uint64_t W = width > 0 ? static_cast<uint64_t>(width) : 0;
  const uint64_t H = height > 0 ? static_cast<uint64_t>(height) : 0;
  auto canvas = MakeI420(W, H, frame->GetTimeStamp());
  const auto y = canvas->GetYChannel();
  const auto u = canvas->GetUChannel();
  const auto v = canvas->GetVChannel();
  std::memset(y.data, 16, y.size);
  std::memset(u.data, 128, u.size);
  std::memset(v.data, 128, v.size);

  const uint64_t sw = frame->GetResolution().width;
  const uint64_t sh = frame->GetResolution().height;
  const uint64_t hw = (sw + 1) / 2;
  const uint64_t hh = (sh + 1) / 2;
  const auto sy = frame->GetYChannel();
  const auto su = frame->GetUChannel();
  const auto sv = frame->GetVChannel();
  // The source is read as tightly packed planes and must fit the canvas;
  // anything else would read or write outside the planes.
  if (sw > W || sh > H || sw * sh > sy.size || hw * hh > su.size || hw * hh > sv.size) return canvas;

  const uint64_t top = (H - sh) / 2;
  const uint64_t left = (W - sw) / 2;
  const uint64_t leftUV = (W - sw) / 4;
  for (uint64_t r = top; r < top + sh; ++r) {
    const uint64_t i = r - top;
    std::memcpy(y.data + r * W + left, sy.data + i * sw, sw);
    if (i < hh) {
      const uint64_t o = (r - top / 2) * W / 2 + leftUV;
      if (o + hw > u.size || o + hw > v.size) continue;
      std::memcpy(u.data + o, su.data + i * hw, hw);
      std::memcpy(v.data + o, sv.data + i * hw, hw);
    }
  }
  return canvas;
}

std::shared_ptr<NV12VideoFrame> I420ToNV12Frame(bool& logOnce, const std::shared_ptr<I420VideoFrame>& frame) {
  const auto res = frame->GetResolution();
  const uint64_t w = res.width;
  const uint64_t h = res.height;
  auto nv12 = std::make_shared<NV12VideoFrame>(res, frame->GetTimeStamp(), static_cast<uint32_t>(w),
                                               static_cast<uint32_t>(w * h), static_cast<uint32_t>(w),
                                               static_cast<uint32_t>(w * h / 2));
  const auto sy = frame->GetYChannel();
  const auto su = frame->GetUChannel();
  const auto sv = frame->GetVChannel();
  const auto y = nv12->GetYChannel();
  const auto uv = nv12->GetUVChannel();
  const int ret = libyuv::I420ToNV12(sy.data, static_cast<int>(sy.stride), su.data, static_cast<int>(su.stride),
                                     sv.data, static_cast<int>(sv.stride), y.data, static_cast<int>(y.stride), uv.data,
                                     static_cast<int>(uv.stride), static_cast<int>(w), static_cast<int>(h));
  if (ret != 0 && logOnce) KVLOGE(kLogTag, "I4202NV12失败");
  logOnce = false;
  return nv12;
}

std::shared_ptr<UYVYVideoFrame> I420ToUYVYFrame(bool& logOnce, const std::shared_ptr<I420VideoFrame>& frame) {
  const auto res = frame->GetResolution();
  const uint64_t w = res.width;
  const uint64_t h = res.height;
  auto uyvy = std::make_shared<UYVYVideoFrame>(res, frame->GetTimeStamp(), static_cast<uint32_t>(2 * w),
                                               static_cast<uint32_t>(2 * w * h));
  const auto sy = frame->GetYChannel();
  const auto su = frame->GetUChannel();
  const auto sv = frame->GetVChannel();
  const auto out = uyvy->GetDataChannel();
  const int ret = libyuv::I420ToUYVY(sy.data, static_cast<int>(sy.stride), su.data, static_cast<int>(su.stride),
                                     sv.data, static_cast<int>(sv.stride), out.data, static_cast<int>(out.stride),
                                     static_cast<int>(w), static_cast<int>(h));
  if (ret != 0 && logOnce) KVLOGE(kLogTag, "I4202UYUV失败");
  logOnce = false;
  return uyvy;
}

namespace {

// Rows of at most the destination's row length, never past either plane.
void CopyPlane(const VideoChannel& src, uint8_t* dst, size_t dstRow, size_t dstRows) {
  if (src.data == nullptr || dst == nullptr) return;
  if (dstRow == src.stride) {
    std::memcpy(dst, src.data, std::min<size_t>(src.size, dstRow * dstRows));
    return;
  }
  const size_t length = std::min<size_t>(src.stride, dstRow);
  for (size_t row = 0; row < dstRows; ++row) {
    const size_t from = row * src.stride;
    if (from >= src.size) break;
    std::memcpy(dst + row * dstRow, src.data + from, std::min<size_t>(length, src.size - from));
  }
}

}  // namespace

platform::PixelBuffer* CopyNV12FrameToPixelBuffer(const std::shared_ptr<NV12VideoFrame>& frame) {
  const auto res = frame->GetResolution();
  platform::PixelBuffer* buffer = nullptr;
  const int32_t status = platform::PixelBuffer::Create(res.width, res.height,
                                                       platform::kPixelFormat420YpCbCr8BiPlanarFullRange, &buffer);
  if (status != 0 || buffer == nullptr) {
    KVLOGE(kLogTag, "create 420YpCbCr8BiPlanarFullRange buffer failed, ret: {}", status);
    return nullptr;
  }
  buffer->LockBaseAddress(0);
  CopyPlane(frame->GetYChannel(), buffer->BaseAddressOfPlane(0), buffer->BytesPerRowOfPlane(0),
            buffer->HeightOfPlane(0));
  CopyPlane(frame->GetUVChannel(), buffer->BaseAddressOfPlane(1), buffer->BytesPerRowOfPlane(1),
            buffer->HeightOfPlane(1));
  buffer->UnlockBaseAddress(0);
  return buffer;
}

}  // namespace virtual_device
