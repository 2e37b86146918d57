// The GPU processor: renders pixel buffers through an image context. It
// converts formats at the input's size and never scales or turns; host
// frames travel through pooled pixel buffers on both sides.
#pragma once

#include "VideoSource/processor/platform_processor.h"

namespace videosource {

struct CoreImageProcessorImpl;

class CoreImageProcessor : public IPlatformProcessor {
 public:
  CoreImageProcessor();
  ~CoreImageProcessor() override;

  bool Init(std::shared_ptr<MacosResource> resource, video_common::FourCC input, video_common::FourCC output,
            video_common::Resolution resolution) override;
  std::string GetName() const override { return "CoreImage"; }
  std::vector<PixelFormatPair> GetSupportedIOPixelFormats() const override;
  video_common::FourCC GetOutputPixelFormat() const override;
  video_common::Resolution GetOutputResolution() const override;
  // A pooled pixel buffer for CVPixel, else a VectorPixmap with packed rows.
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, MemoryType kind) override;
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) override;

 private:
  std::unique_ptr<CoreImageProcessorImpl> impl_;
};

}  // namespace videosource
