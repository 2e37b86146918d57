// A frame in a pooled x264 input picture, handed to the x264 encoder as it
// is. Formats: NV12, YUY2 and I444; any other throws std::out_of_range. When
// no picture could be had, the layout is empty (linesize 0, null planes).
#pragma once

#include <memory>

#include "VideoSource/pixmap/host_pixmap.h"

struct x264_picture_t;

namespace videosource {

class MacosResource;

class X264Pixmap : public HostPixmap {
 public:
  X264Pixmap(std::shared_ptr<MacosResource> resource, video_common::Resolution resolution, video_common::FourCC fourcc);

  // x264's colour space for a pixel format; throws std::out_of_range.
  static int ColorSpaceOf(video_common::FourCC fourcc);

  video_common::FourCC GetPixelFormat() const override { return fourcc_; }
  video_common::Resolution GetResolution() const override { return resolution_; }
  uint16_t GetLinesizeInternal() const override;
  uint8_t* GetContiguousDataInternal() const override;
  PlaneDatas GetPlaneDatasInternal() const override;

  x264_picture_t* GetPicture() { return picture_.get(); }
  // x264's frame-type request (i_type).
  void SetFrameType(int type);

 private:
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<x264_picture_t> picture_;
  video_common::Resolution resolution_;
  video_common::FourCC fourcc_;
};

}  // namespace videosource
