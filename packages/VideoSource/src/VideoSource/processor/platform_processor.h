// A conversion back end of the pixel processor: turns a pixmap of one pixel
// format into another format, size and memory kind.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VideoSource/pixmap/pixmap.h"

namespace videosource {

class MacosResource;

using PixelFormatPair = std::pair<video_common::FourCC, video_common::FourCC>;

class IPlatformProcessor {
 public:
  virtual ~IPlatformProcessor() = default;
  virtual bool Init(std::shared_ptr<MacosResource> resource, video_common::FourCC input, video_common::FourCC output,
                    video_common::Resolution resolution) = 0;
  virtual std::string GetName() const = 0;
  // (input, output) pairs, in order of preference.
  virtual std::vector<PixelFormatPair> GetSupportedIOPixelFormats() const = 0;
  virtual video_common::FourCC GetOutputPixelFormat() const = 0;
  // {0, 0}: the input's size.
  virtual video_common::Resolution GetOutputResolution() const = 0;
  // Makes an output of that memory kind and converts into it; null on failure.
  virtual std::shared_ptr<IPixmap> Convert(const IPixmap& input, MemoryType kind) = 0;
  // Converts into `output`; returns it, or null on failure.
  virtual std::shared_ptr<IPixmap> Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) = 0;
};

}  // namespace videosource
