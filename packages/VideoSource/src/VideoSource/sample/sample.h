// One encoded video frame on its way from an encoder to the outputs.
#pragma once

#include <chrono>
#include <cstdint>

#include "VideoSource/capability.h"
#include "VideoSource/pixmap/pixmap_utils.h"

namespace videosource {

using Timestamp = std::chrono::steady_clock::time_point;

class ISample {
 public:
  virtual ~ISample() = default;
  virtual const uint8_t* GetData() const = 0;
  virtual uint8_t* GetData() = 0;
  virtual uint32_t GetSize() const = 0;
  virtual Timestamp GetTimestamp() const = 0;
  virtual video_common::Resolution GetResolution() const = 0;
  // The codec and pixel format of the bytes.
  virtual video_common::Capability GetCapability() const = 0;
  virtual void SetCapability(const video_common::Capability& capability) = 0;
  virtual void SetIdr(bool idr) = 0;
  // Decodable on its own: a key frame with its parameter sets.
  virtual bool IsIdr() const = 0;
};

}  // namespace videosource
