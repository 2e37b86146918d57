// Screen capturers. CoreGraphicsScreenCapturer takes the frames a display
// stream pushes (newest first, waiting up to 10 ms); it serves screens
// without exclusions. CoreGraphicsScreenInPrivateCapturer composes a still
// image on every Capture, leaving out the windows of excluded applications
// and processes. mouse::GetMouseRect places the cursor image.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "VideoSource/capturer/video_capturer.h"

namespace videosource {

class ScreenContent;

class CoreGraphicsScreenCapturer : public IVideoCapturer {
 public:
  class Builder : public IVideoCapturer::IBuilder {
   public:
    std::string GetName() const override;
    // 80, whatever the option.
    int32_t GetPriority(const CaptureOption& option) override;
    // Null for a window, a screen with exclusions, or a stream that cannot start.
    std::unique_ptr<IVideoCapturer> Build(std::shared_ptr<MacosResource> resource,
                                          std::shared_ptr<IVideoContent> content,
                                          const CaptureOption& option) override;
  };

  explicit CoreGraphicsScreenCapturer(std::shared_ptr<MacosResource> resource);
  // Stops a started stream and waits for its Stopped status.
  ~CoreGraphicsScreenCapturer() override;

  // Accepts the content and starts the display stream.
  bool Init(std::shared_ptr<IVideoContent> content, const CaptureOption& option);

  std::string GetName() const override;
  std::shared_ptr<IVideoContent> GetContent() const override;
  // The stream's cursor setting is fixed: returns false, changes nothing.
  bool SetCaptureCursorEnabled(bool enabled) override;
  // The display is among the first 4 active ones.
  bool QueryContentAvailability() override;
  bool QueryCapturerAvailability() override { return true; }
  // The newest queued frame, or null when none comes within 10 ms.
  std::shared_ptr<IPixmap> Capture() override;
  // Called on the stream's handler queue after each queued frame.
  void SetFrameNotify(std::function<void()> notify) override;

  bool SetupDisplayStream();

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

class CoreGraphicsScreenInPrivateCapturer : public IVideoCapturer {
 public:
  class Builder : public IVideoCapturer::IBuilder {
   public:
    std::string GetName() const override;
    // 60, whatever the option.
    int32_t GetPriority(const CaptureOption& option) override;
    // Null for anything but a screen.
    std::unique_ptr<IVideoCapturer> Build(std::shared_ptr<MacosResource> resource,
                                          std::shared_ptr<IVideoContent> content,
                                          const CaptureOption& option) override;
  };

  CoreGraphicsScreenInPrivateCapturer(std::shared_ptr<MacosResource> resource,
                                      std::shared_ptr<ScreenContent> content, const CaptureOption& option);

  std::string GetName() const override;
  std::shared_ptr<IVideoContent> GetContent() const override;
  bool SetCaptureCursorEnabled(bool enabled) override;
  bool QueryContentAvailability() override;
  bool QueryCapturerAvailability() override { return true; }
  // A new BGRA frame of the display, or null when no image can be made.
  std::shared_ptr<IPixmap> Capture() override;

  // The on-screen windows that are not excluded, front to back; nullopt when
  // the content has no exclusions.
  std::optional<std::vector<uint32_t>> CreateWindowListWithExclusion();

 private:
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<ScreenContent> content_;
  CaptureOption option_;
};

namespace mouse {
// Where to draw the cursor image in pixels, relative to the bottom-left
// corner of the screen whose frame (points, origin bottom left) is given; y
// is the image's top edge. Zero when there is no cursor or the pointer is off
// that screen (its edges count as on it).
video_common::Rect GetMouseRect(const video_common::Rect& frame, float scale);
}  // namespace mouse

}  // namespace videosource
