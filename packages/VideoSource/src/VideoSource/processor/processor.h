// Turns any pixmap into a pixmap of kind T with a fixed output format and
// size. Frames that already fit pass through untouched; the rest go to a
// platform processor chosen from a short candidate list:
//   CVPixelPixmap: CoreImage; libyuv first with VIDEO_SOURCE_USE_LIBYUV_PROCESSOR;
//                  none with VIDEO_SOURCE_USE_NONE_PROCESSOR;
//   host kinds:    libyuv, then CoreImage; the other way round with
//                  VIDEO_SOURCE_USE_CORE_IMAGE_PROCESSOR.
// Only whether a variable is set counts. T is HostPixmap, VectorPixmap,
// X264Pixmap or CVPixelPixmap. One processor belongs to one thread.
#pragma once

#include <memory>
#include <vector>

#include "VideoSource/processor/platform_processor.h"

namespace videosource {

// Forwards to the wrapped processor; conversions are "Convert" profiler zones.
class PlatformProcessorProxy : public IPlatformProcessor {
 public:
  explicit PlatformProcessorProxy(std::unique_ptr<IPlatformProcessor> processor) : processor_(std::move(processor)) {}

  bool Init(std::shared_ptr<MacosResource> resource, video_common::FourCC input, video_common::FourCC output,
            video_common::Resolution resolution) override {
    return processor_->Init(std::move(resource), input, output, resolution);
  }
  std::string GetName() const override { return processor_->GetName(); }
  std::vector<PixelFormatPair> GetSupportedIOPixelFormats() const override {
    return processor_->GetSupportedIOPixelFormats();
  }
  video_common::FourCC GetOutputPixelFormat() const override { return processor_->GetOutputPixelFormat(); }
  video_common::Resolution GetOutputResolution() const override { return processor_->GetOutputResolution(); }
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, MemoryType kind) override;
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) override;

 private:
  std::unique_ptr<IPlatformProcessor> processor_;
};

using PlatformProcessors = std::vector<std::unique_ptr<IPlatformProcessor>>;

// The first candidate that lists the pair and initialises; null after
// "NO processor created".
std::unique_ptr<IPlatformProcessor> InitProcessors(PlatformProcessors candidates,
                                                   std::shared_ptr<MacosResource> resource, video_common::FourCC input,
                                                   video_common::FourCC output, video_common::Resolution resolution);

template <class T>
class Processor {
 public:
  // Input 0 leaves the choice to the first frame.
  Processor(std::shared_ptr<MacosResource> resource, video_common::FourCC input, video_common::FourCC output,
            video_common::Resolution resolution);
  ~Processor();
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  // A change of either format drops the current platform processor; a
  // missing one is chosen again. True when one exists now.
  bool CreatePlatfromProcessorIfNeeded(video_common::FourCC input, video_common::FourCC output);

  // The input itself when it fits, else a new T; null when it cannot be
  // converted.
  std::shared_ptr<T> Convert(std::shared_ptr<IPixmap> input);
  // Converts into `output` (no pass-through); returns it, or null.
  std::shared_ptr<IPixmap> Convert(const IPixmap& input, std::shared_ptr<IPixmap> output);

  static MemoryType Kind();
  static PlatformProcessors CollectPlatfromProcessors();
  static std::unique_ptr<IPlatformProcessor> CreatePlatfromProcessor(std::shared_ptr<MacosResource> resource,
                                                                     video_common::FourCC input,
                                                                     video_common::FourCC output,
                                                                     video_common::Resolution resolution);

  // The current platform processor, or null.
  const IPlatformProcessor* GetPlatformProcessor() const { return processor_.get(); }

 private:
  std::shared_ptr<T> AsT(std::shared_ptr<IPixmap> pixmap);

  std::shared_ptr<MacosResource> resource_;
  video_common::FourCC input_;
  video_common::FourCC output_;
  video_common::Resolution resolution_;
  std::unique_ptr<PlatformProcessorProxy> processor_;
};

class HostPixmap;
class VectorPixmap;
class X264Pixmap;
class CVPixelPixmap;
extern template class Processor<HostPixmap>;
extern template class Processor<VectorPixmap>;
extern template class Processor<X264Pixmap>;
extern template class Processor<CVPixelPixmap>;

}  // namespace videosource
