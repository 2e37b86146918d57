#include "virtual_device/video_frame.h"

namespace virtual_device {

VideoPlane::VideoPlane(uint32_t stride, uint32_t size, bool clear)
    : data_(clear ? new uint8_t[size]() : new uint8_t[size]), stride_(stride), size_(size) {}

I420VideoFrame::I420VideoFrame(Resolution resolution, VideoTimePoint timePoint, uint32_t yStride, uint32_t ySize,
                               uint32_t uStride, uint32_t uSize, uint32_t vStride, uint32_t vSize)
    : IVideoFrame(resolution, timePoint, kI420),
      y_(yStride, ySize, false),
      u_(uStride, uSize, false),
      v_(vStride, vSize, false) {}

NV12VideoFrame::NV12VideoFrame(Resolution resolution, VideoTimePoint timePoint, uint32_t yStride, uint32_t ySize,
                               uint32_t uvStride, uint32_t uvSize)
    : IVideoFrame(resolution, timePoint, kNV12), y_(yStride, ySize, true), uv_(uvStride, uvSize, true) {}

UYVYVideoFrame::UYVYVideoFrame(Resolution resolution, VideoTimePoint timePoint, uint32_t stride, uint32_t size)
    : IVideoFrame(resolution, timePoint, kUYVY), data_(stride, size, true) {}

RGB24VideoFrame::RGB24VideoFrame(Resolution resolution, VideoTimePoint timePoint)
    : IVideoFrame(resolution, timePoint, kRGB24),
      data_(resolution.width * 3u,
            static_cast<uint32_t>(static_cast<uint64_t>(resolution.width) * 3u * resolution.height), true) {}

}  // namespace virtual_device
