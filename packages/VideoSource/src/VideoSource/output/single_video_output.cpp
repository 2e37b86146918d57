#include "VideoSource/output/single_video_output.h"

#include <chrono>

namespace videosource {

VideoFrame SingleVideoOutput::ToFrame(const ISample& sample) {
  VideoFrame frame;
  frame.data = sample.GetData();
  frame.size = sample.GetSize();
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(sample.GetTimestamp().time_since_epoch()).count();
  frame.timestamp = static_cast<uint32_t>(static_cast<uint64_t>(ns / 1000000));
  const video_common::Resolution resolution = sample.GetResolution();
  frame.width = static_cast<uint16_t>(resolution.width);
  frame.height = static_cast<uint16_t>(resolution.height);
  frame.capability = sample.GetCapability();
  frame.idr = sample.IsIdr();
  return frame;
}

bool SingleVideoOutput::Feed(const ISample& sample) {
  if (!output_) return true;
  return output_(ToFrame(sample));
}

}  // namespace videosource
