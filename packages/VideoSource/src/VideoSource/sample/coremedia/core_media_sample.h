// The Annex B bytes of one hardware-encoder frame: for a key frame the
// parameter sets of its format description first, then every NAL unit of its
// data, each behind a start code. Failures are logged and end the step; the
// bytes appended so far stay.
#pragma once

#include <cstddef>
#include <vector>

#include "VideoSource/sample/sample.h"

namespace platform {
class SampleBuffer;
}

namespace videosource {

class CoreMediaSample : public ISample {
 public:
  explicit CoreMediaSample(const platform::SampleBuffer& sample);

  const uint8_t* GetData() const override { return bytes_.data(); }
  uint8_t* GetData() override { return bytes_.data(); }
  uint32_t GetSize() const override { return static_cast<uint32_t>(bytes_.size()); }
  Timestamp GetTimestamp() const override { return timestamp_; }
  video_common::Resolution GetResolution() const override { return resolution_; }
  video_common::Capability GetCapability() const override { return capability_; }
  void SetCapability(const video_common::Capability& capability) override { capability_ = capability; }
  void SetIdr(bool idr) override { idr_ = idr; }
  bool IsIdr() const override { return idr_; }

  void SetResolution(video_common::Resolution resolution) { resolution_ = resolution; }
  void SetTimestamp(Timestamp timestamp) { timestamp_ = timestamp; }

  // A start code (the last n bytes of 00 00 00 01, n the NAL length size),
  // then the unit.
  void AppendAnnexBNalu(const uint8_t* data, size_t size);

 private:
  void AppendParameterSet(const platform::SampleBuffer& sample);
  void AppendVideoData(const platform::SampleBuffer& sample);

  video_common::Capability capability_;
  video_common::Resolution resolution_;
  Timestamp timestamp_{};
  bool idr_ = false;
  int32_t nalu_header_length_ = 4;
  std::vector<uint8_t> bytes_;
};

}  // namespace videosource
