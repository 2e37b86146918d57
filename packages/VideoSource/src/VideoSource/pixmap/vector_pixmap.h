// A frame in a byte vector, taken from the pool when there is one.
#pragma once

#include <memory>
#include <vector>

#include "VideoSource/pixmap/host_pixmap.h"

namespace videosource {

class MacosResource;

class VectorPixmap : public HostPixmap {
 public:
  // Rows of CalcLinesize(width, align, fourcc) bytes.
  VectorPixmap(std::shared_ptr<MacosResource> resource, uint16_t width, uint16_t height, video_common::FourCC fourcc,
               uint8_t align);
  // Without a pool the bytes start zero-filled; from a pool they are whatever
  // the reused vector held. `data`, when given, fills the whole frame.
  VectorPixmap(std::shared_ptr<MacosResource> resource, uint16_t linesize, const uint8_t* data, uint16_t width,
               uint16_t height, video_common::FourCC fourcc);

  video_common::FourCC GetPixelFormat() const override { return fourcc_; }
  video_common::Resolution GetResolution() const override { return {width_, height_}; }
  uint16_t GetLinesizeInternal() const override { return linesize_; }
  uint8_t* GetContiguousDataInternal() const override { return pixels_->data(); }

  const std::vector<uint8_t>& GetVector() const { return *pixels_; }

 private:
  void Reset(uint16_t linesize, uint16_t width, uint16_t height, video_common::FourCC fourcc);

  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<std::vector<uint8_t>> pixels_;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  uint16_t linesize_ = 0;
  video_common::FourCC fourcc_;
};

}  // namespace videosource
