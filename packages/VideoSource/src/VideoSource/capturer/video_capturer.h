// A capture back end: captures one content with one capture option and
// returns pixmaps. Made by its builder, which reports a name and a priority.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "VideoSource/content/video_content.h"
#include "VideoSource/pixmap/pixmap.h"
#include "VideoSource/video_option.h"

namespace videosource {

class MacosResource;

class IVideoCapturer {
 public:
  class IBuilder {
   public:
    virtual ~IBuilder() = default;
    virtual std::string GetName() const = 0;
    // Negative: the back end cannot be used.
    virtual int32_t GetPriority(const CaptureOption& option) = 0;
    // Null when this back end cannot capture the content with the option.
    virtual std::unique_ptr<IVideoCapturer> Build(std::shared_ptr<MacosResource> resource,
                                                  std::shared_ptr<IVideoContent> content,
                                                  const CaptureOption& option) = 0;
  };

  // Stops the back end's capture.
  virtual ~IVideoCapturer() = default;
  virtual std::string GetName() const = 0;
  virtual std::shared_ptr<IVideoContent> GetContent() const = 0;
  virtual bool SetCaptureCursorEnabled(bool enabled) = 0;
  // False when the content no longer exists.
  virtual bool QueryContentAvailability() = 0;
  // False when the capturer can no longer capture.
  virtual bool QueryCapturerAvailability() = 0;
  // The newest picture, or null when none came within the back end's wait.
  virtual std::shared_ptr<IPixmap> Capture() = 0;
  // A back end that is handed its pictures calls `notify` on its own thread
  // after queueing each one for Capture, so that the capture thread takes it
  // at once; null ends the calls, and once this returns no call of the old
  // one runs. Back ends that take pictures on demand ignore it.
  virtual void SetFrameNotify(std::function<void()> notify) { (void)notify; }
};

// The notify of a back end that is handed its pictures, as SetFrameNotify
// asks: set and called from any thread; once Set returns, no call of the
// old notify runs.
class FrameNotify {
 public:
  void Set(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
  }
  void operator()() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (notify_) notify_();
  }

 private:
  std::mutex mutex_;  // held while the notify runs
  std::function<void()> notify_;
};

}  // namespace videosource
