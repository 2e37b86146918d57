// Captures one window: its own picture on every Capture, checked first for
// being closed, minimised or a status-item clone, with the cursor drawn at
// the pointer's position relative to the window when asked.
#pragma once

#include <memory>

#include "VideoSource/capturer/video_capturer.h"

namespace videosource {

class WindowContent;

class CoreGraphicsWindowCapturer : public IVideoCapturer {
 public:
  class Builder : public IVideoCapturer::IBuilder {
   public:
    std::string GetName() const override;
    // 80, whatever the option.
    int32_t GetPriority(const CaptureOption& option) override;
    // Null for anything but a window.
    std::unique_ptr<IVideoCapturer> Build(std::shared_ptr<MacosResource> resource,
                                          std::shared_ptr<IVideoContent> content,
                                          const CaptureOption& option) override;
  };

  CoreGraphicsWindowCapturer(std::shared_ptr<MacosResource> resource, std::shared_ptr<WindowContent> content,
                             const CaptureOption& option);

  std::string GetName() const override;
  std::shared_ptr<IVideoContent> GetContent() const override;
  bool SetCaptureCursorEnabled(bool enabled) override;
  // False (logged) when minimised, false when the window is no longer listed.
  bool QueryContentAvailability() override;
  bool QueryCapturerAvailability() override { return true; }
  // A new BGRA picture of the window at its size, or null.
  std::shared_ptr<IPixmap> Capture() override;

  // The window is no longer described.
  bool IsClosed();
  // The window is named "System Status Item Clone".
  bool IsNeedDiscardFrame();

 private:
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<WindowContent> content_;
  CaptureOption option_;
};

}  // namespace videosource
