// The source of encoded frames and cursor updates a mirror-video session
// takes its stream from, and the factory that makes one per session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VideoSource/capability.h"
#include "VideoSource/pixmap/pixmap_utils.h"

namespace vexa {
namespace video {

class IVideoSource {
 public:
  // One encoded frame; valid only during the callback.
  struct VideoData {
    video_common::Capability capability;
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint64_t timestamp = 0;
  };

  // One cursor update; data holds 4 bytes per pixel or nothing.
  struct CursorData {
    std::vector<uint8_t> data;
    uint32_t timestamp = 0;
    video_common::Rect cursor;
    video_common::Resolution video;
    uint8_t scale = 1;
  };

  // Returns true when the frame was taken; on false the source offers the
  // same frame again on its next call.
  using VideoCallback = std::function<bool(const VideoData&)>;
  using CursorCallback = std::function<void(const CursorData&)>;

  virtual ~IVideoSource() = default;
  virtual video_common::Capability GetCurrentCapability() = 0;
  virtual void DisableCapability(const video_common::Capability& capability) = 0;
  virtual void SetOutput(VideoCallback video, CursorCallback cursor) = 0;
  virtual void SetFramerate(uint32_t fps) = 0;
  // 0 leaves the source's own setting in force.
  virtual void SetBitrate(uint32_t rate) = 0;
  virtual void SetMaxOutputSize(uint16_t width, uint16_t height) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void RequestKeyFrame() = 0;
  virtual void SetSessionId(const std::string& id) = 0;
};

class IVideoSourceFactory {
 public:
  virtual ~IVideoSourceFactory() = default;
  // Empty when no source can be made.
  virtual std::shared_ptr<IVideoSource> Create(const std::vector<video_common::Capability>& sink_capabilities) = 0;
};

}  // namespace video
}  // namespace vexa
