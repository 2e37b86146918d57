// Ranks the capture back ends for a content and builds the first that serves
// it. VIDEO_SOURCE_USE_{NAME}_CAPTURER forces a back end (priority 100),
// VIDEO_SOURCE_DISABLE_{NAME}_CAPTURER forbids it; both are read at every
// creation. No lock: one caller at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VideoSource/capturer/video_capturer.h"

namespace videosource {

class VideoCapturerFactory {
 public:
  using Builder = IVideoCapturer::IBuilder;
  using Builders = std::vector<std::shared_ptr<Builder>>;

  // Registers the four back ends.
  explicit VideoCapturerFactory(std::shared_ptr<MacosResource> resource);
  // Tests: these builders in place of the real ones, in this order.
  VideoCapturerFactory(std::shared_ptr<MacosResource> resource, Builders builders);

  void SetOption(const CaptureOption& option) { option_ = option; }
  CaptureOption GetOption() const { return option_; }

  // Null when no back end could be built.
  std::unique_ptr<IVideoCapturer> Create(std::shared_ptr<IVideoContent> content);

  static int32_t GetPriority(Builder& builder, const CaptureOption& option);

 private:
  void Init();
  std::unique_ptr<IVideoCapturer> CreateInternal(const std::shared_ptr<IVideoContent>& content);

  std::shared_ptr<MacosResource> resource_;
  CaptureOption option_;
  Builders builders_;
};

}  // namespace videosource
