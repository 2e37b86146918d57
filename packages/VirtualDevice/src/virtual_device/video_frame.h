// Decoded video frames. Each frame owns its planes; a VideoChannel points
// into them and is valid while the frame lives.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "virtual_device/virtual_device_types.h"

namespace virtual_device {

using VideoTimePoint = std::chrono::time_point<std::chrono::steady_clock, std::chrono::nanoseconds>;

struct VideoChannel {
  uint8_t* data = nullptr;
  uint32_t stride = 0;
  uint32_t size = 0;
};

class IVideoFrame {
 public:
  IVideoFrame(Resolution resolution, VideoTimePoint timePoint, PixmapType pixmapType)
      : resolution_(resolution), timePoint_(timePoint), pixmapType(pixmapType) {}
  virtual ~IVideoFrame() = default;

  Resolution GetResolution() const { return resolution_; }
  VideoTimePoint GetTimeStamp() const { return timePoint_; }

  IVideoFrame(const IVideoFrame&) = delete;
  IVideoFrame& operator=(const IVideoFrame&) = delete;

 private:
  Resolution resolution_;
  VideoTimePoint timePoint_;

 public:
  const PixmapType pixmapType;
};

// One plane of the given stride and size; cleared to zero on request.
class VideoPlane {
 public:
  VideoPlane(uint32_t stride, uint32_t size, bool clear);
  VideoChannel Channel() const { return VideoChannel{data_.get(), stride_, size_}; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  uint32_t stride_;
  uint32_t size_;
};

// Planes are not cleared: the conversion that makes the frame writes them.
class I420VideoFrame : public IVideoFrame {
 public:
  I420VideoFrame(Resolution resolution, VideoTimePoint timePoint, uint32_t yStride, uint32_t ySize, uint32_t uStride,
                 uint32_t uSize, uint32_t vStride, uint32_t vSize);

  VideoChannel GetYChannel() const { return y_.Channel(); }
  VideoChannel GetUChannel() const { return u_.Channel(); }
  VideoChannel GetVChannel() const { return v_.Channel(); }

 private:
  VideoPlane y_;
  VideoPlane u_;
  VideoPlane v_;
};

class NV12VideoFrame : public IVideoFrame {
 public:
  NV12VideoFrame(Resolution resolution, VideoTimePoint timePoint, uint32_t yStride, uint32_t ySize,
                 uint32_t uvStride, uint32_t uvSize);

  VideoChannel GetYChannel() const { return y_.Channel(); }
  VideoChannel GetUVChannel() const { return uv_.Channel(); }

 private:
  VideoPlane y_;
  VideoPlane uv_;
};

class UYVYVideoFrame : public IVideoFrame {
 public:
  UYVYVideoFrame(Resolution resolution, VideoTimePoint timePoint, uint32_t stride, uint32_t size);

  VideoChannel GetDataChannel() const { return data_.Channel(); }

 private:
  VideoPlane data_;
};

// Packed RGB, width × 3 bytes per row.
class RGB24VideoFrame : public IVideoFrame {
 public:
  RGB24VideoFrame(Resolution resolution, VideoTimePoint timePoint);

  VideoChannel GetDataChannel() const { return data_.Channel(); }

 private:
  VideoPlane data_;
};

}  // namespace virtual_device
