// A sample whose bytes lie in a pooled byte vector.
#pragma once

#include <memory>
#include <vector>

#include "VideoSource/sample/sample.h"

namespace videosource {

class MacosResource;

class VectorSample : public ISample {
 public:
  // `size` bytes from the pool (a vector of its own without one), filled
  // from `data` when it is given.
  VectorSample(std::shared_ptr<MacosResource> resource, size_t size, const uint8_t* data);
  VectorSample(std::shared_ptr<MacosResource> resource, const std::vector<uint8_t>& bytes);

  const uint8_t* GetData() const override { return bytes_->data(); }
  uint8_t* GetData() override { return bytes_->data(); }
  uint32_t GetSize() const override { return size_; }
  Timestamp GetTimestamp() const override { return timestamp_; }
  video_common::Resolution GetResolution() const override { return resolution_; }
  video_common::Capability GetCapability() const override { return capability_; }
  void SetCapability(const video_common::Capability& capability) override { capability_ = capability; }
  void SetIdr(bool idr) override { idr_ = idr; }
  bool IsIdr() const override { return idr_; }

  void SetResolution(video_common::Resolution resolution) { resolution_ = resolution; }
  void SetTimestamp(Timestamp timestamp) { timestamp_ = timestamp; }

 private:
  std::shared_ptr<MacosResource> resource_;
  Timestamp timestamp_{};
  video_common::Resolution resolution_;
  std::shared_ptr<std::vector<uint8_t>> bytes_;
  uint32_t size_ = 0;
  bool idr_ = false;
  video_common::Capability capability_;
};

}  // namespace videosource
