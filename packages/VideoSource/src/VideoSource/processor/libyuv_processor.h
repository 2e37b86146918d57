// The CPU processors over libyuv. LibyuvProcessor converts host pixmaps into
// host pixmaps (turning and scaling BGRA first where needed);
// SoftwareProcessor puts pixel buffers on either side of it.
//
// Pairs: BGRA to BGRA, NV12, YUY2 and I444, and NV12 to NV12 and BGRA (so
// that the NV12 frames of the screen capturers reach the software encoders).
#pragma once

#include "VideoSource/processor/platform_processor.h"

namespace videosource {

class HostPixmap;

class LibyuvProcessor : public IPlatformProcessor {
 public:
  bool Init(std::shared_ptr<MacosResource> resource, video_common::FourCC input, video_common::FourCC output,
            video_common::Resolution resolution) override;
  std::string GetName() const override { return "libyuv"; }
  std::vector<PixelFormatPair> GetSupportedIOPixelFormats() const override;
  video_common::FourCC GetOutputPixelFormat() const override { return output_; }
  video_common::Resolution GetOutputResolution() const override { return resolution_; }
  // Always a VectorPixmap with packed rows, whatever the kind.
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, MemoryType kind) override;
  // Both sides must be host pixmaps.
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) override;

 private:
  // The host conversion: turn, then scale, then change the format.
  bool Convert(const HostPixmap& in, HostPixmap& out);

  std::shared_ptr<MacosResource> resource_;
  video_common::FourCC output_;
  video_common::Resolution resolution_;
};

class SoftwareProcessor : public IPlatformProcessor {
 public:
  bool Init(std::shared_ptr<MacosResource> resource, video_common::FourCC input, video_common::FourCC output,
            video_common::Resolution resolution) override;
  std::string GetName() const override { return libyuv_.GetName(); }
  std::vector<PixelFormatPair> GetSupportedIOPixelFormats() const override {
    return libyuv_.GetSupportedIOPixelFormats();
  }
  video_common::FourCC GetOutputPixelFormat() const override { return libyuv_.GetOutputPixelFormat(); }
  video_common::Resolution GetOutputResolution() const override { return libyuv_.GetOutputResolution(); }
  // A pooled pixel buffer for CVPixel, else a VectorPixmap with 16-aligned rows.
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, MemoryType kind) override;
  // A pixel-buffer input is converted through a locked view of it; a
  // pixel-buffer output is filled from a converted vector pixmap.
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) override;

 private:
  std::shared_ptr<MacosResource> resource_;
  LibyuvProcessor libyuv_;
};

// The size a conversion produces: the stored one, or the input's displayed
// size when the stored one is {0, 0}.
video_common::Resolution OutputSizeFor(video_common::Resolution stored, const IPixmap& input);

}  // namespace videosource
