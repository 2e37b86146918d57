// Hands each sample to the client's frame callback as a VideoFrame.
#pragma once

#include <functional>

#include "VideoSource/output/video_output.h"
#include "VideoSource/video_frame.h"

namespace videosource {

class SingleVideoOutput : public IVideoOutput {
 public:
  using FrameOutput = std::function<bool(const VideoFrame&)>;

  explicit SingleVideoOutput(FrameOutput output) : output_(std::move(output)) {}
  // An empty callback accepts and drops every sample.
  bool Feed(const ISample& sample) override;

  static VideoFrame ToFrame(const ISample& sample);

 private:
  FrameOutput output_;
};

}  // namespace videosource
