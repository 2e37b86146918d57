// A view on pixels owned elsewhere; nothing is copied or allocated.
#pragma once

#include "VideoSource/pixmap/host_pixmap.h"

namespace videosource {

class SimplePixmap : public HostPixmap {
 public:
  SimplePixmap(uint16_t width, uint16_t height, uint16_t linesize, uint8_t* data, video_common::FourCC fourcc,
               Rotation rotation)
      : width_(width), height_(height), linesize_(linesize), data_(data), fourcc_(fourcc), rotation_(rotation) {}

  video_common::FourCC GetPixelFormat() const override { return fourcc_; }
  Rotation GetRotation() const override { return rotation_; }
  video_common::Resolution GetResolution() const override { return {width_, height_}; }
  uint16_t GetLinesizeInternal() const override { return linesize_; }
  uint8_t* GetContiguousDataInternal() const override { return data_; }

 private:
  uint16_t width_;
  uint16_t height_;
  uint16_t linesize_;
  uint8_t* data_;
  video_common::FourCC fourcc_;
  Rotation rotation_;
};

}  // namespace videosource
