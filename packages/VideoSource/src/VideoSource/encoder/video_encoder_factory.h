// Matches the receiver's sink capabilities against the encoder back ends
// (raw, x264, VideoToolbox), ranks the matches for the current option and
// builds the first encoder that starts. Every sample of that encoder is
// labelled with the sink capability it was encoded for. No lock: one caller
// at a time.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VideoSource/encoder/video_encoder.h"

namespace videosource {

class VideoEncoderFactory {
 public:
  using Builder = IVideoEncoder::IBuilder;
  using BuilderAndCapability = std::pair<std::shared_ptr<Builder>, video_common::Capability>;

  explicit VideoEncoderFactory(std::shared_ptr<MacosResource> resource);

  void SetOption(const EncodeOption& option, video_common::Resolution pixmap_resolution);
  EncodeOption GetOption() const { return option_; }
  void SetOutput(IVideoEncoder::Output output) { output_ = std::move(output); }
  void SetSinkCapabilities(const std::vector<video_common::Capability>& capabilities);
  // The all-zero capability when nothing matches.
  video_common::Capability GetPreferredSinkCapability();
  bool IsSupportIQO() const;
  // Null when no pair could be built.
  std::unique_ptr<IVideoEncoder> Create();

  // The pairs Create tries, in order, for this option.
  std::vector<BuilderAndCapability> GetPreferredBuildersAndCapabilities(const EncodeOption& option) const;
  const std::vector<video_common::Capability>& GetSinkCapabilities() const { return sink_capabilities_; }
  static int GetPixFmtOrder(video_common::FourCC pixfmt);

 private:
  std::shared_ptr<MacosResource> resource_;
  std::vector<std::shared_ptr<Builder>> builders_;
  EncodeOption option_;
  video_common::Resolution pixmap_resolution_{3840, 2160};
  IVideoEncoder::Output output_;
  std::vector<video_common::Capability> sink_capabilities_;
};

}  // namespace videosource
