// What a client sees of a video source: content, options, sink capabilities,
// output callbacks, and start/stop control.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VideoSource/capability.h"
#include "VideoSource/content/video_content.h"
#include "VideoSource/video_frame.h"
#include "VideoSource/video_option.h"

namespace videosource {

class IVideoSource {
 public:
  using FrameOutput = std::function<bool(const VideoFrame&)>;  // false: offer the frame again
  using CursorOutput = std::function<void(const CursorFrame&)>;
  using Notify = std::function<void()>;
  using NameNotify = std::function<void(const std::string&)>;

  virtual ~IVideoSource() = default;
  virtual void SetOutput(FrameOutput output, CursorOutput cursor_output) = 0;
  virtual void SetContentLostNotify(Notify notify) = 0;
  virtual Notify GetContentLostNotify() = 0;
  virtual void ChangeCaptureOption(const CaptureOption& option) = 0;
  virtual void ChangeEncodeOption(const EncodeOption& option) = 0;
  virtual CaptureOption GetCaptureOption() = 0;
  virtual EncodeOption GetEncodeOption() = 0;
  virtual void SetSinkCapabilities(const std::vector<video_common::Capability>& capabilities) = 0;
  virtual video_common::Capability GetPreferredSinkCapability() = 0;
  virtual void SetCapturerChangedNotify(NameNotify notify) = 0;
  virtual void SetEncoderChangedNotify(NameNotify notify) = 0;
  virtual bool IsSupportIQO() = 0;
  virtual void ChangeContent(std::shared_ptr<IVideoContent> content) = 0;
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void RequestKeyFrame() = 0;

  // Defined with the video source itself; never null.
  static std::unique_ptr<IVideoSource> Create(const std::vector<video_common::Capability>& sink_capabilities);
};

}  // namespace videosource
