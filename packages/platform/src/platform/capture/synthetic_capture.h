// The capture back end without a display: streams deliver the test pattern
// on demand, windows of the window list are flat colours over a flat desktop,
// and tests set the pointer and the cursor. Every stream made is recorded.
#pragma once

#include <map>
#include <mutex>

#include "platform/capture/screen_capture.h"

namespace platform {

class SyntheticDisplayStream;

class SyntheticScreenCapture : public ScreenCapture, public std::enable_shared_from_this<SyntheticScreenCapture> {
 public:
  struct StreamRecord {
    uint32_t display = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    PixelFormatType format = 0;
    DisplayStreamProperties properties;
  };

  std::unique_ptr<DisplayStream> CreateDisplayStream(uint32_t display, uint32_t width, uint32_t height,
                                                     PixelFormatType format, const DisplayStreamProperties& properties,
                                                     std::shared_ptr<SerialQueue> queue,
                                                     DisplayStreamHandler handler) override;
  std::shared_ptr<CapturedImage> ImageOfBounds(const CaptureBounds& bounds) override;
  std::shared_ptr<CapturedImage> ImageOfWindows(const CaptureBounds& bounds,
                                                const std::vector<uint32_t>& windows) override;
  std::shared_ptr<CapturedImage> ImageOfWindow(uint32_t number) override;
  std::optional<CursorImage> Cursor() override;
  std::optional<PointerLocation> Pointer() override;

  // Knobs for tests.
  // Start of later streams fails with that error (kCaptureSuccess: starts).
  void SetStartError(int32_t error);
  // Delivers the next pattern frame of every running stream and returns once
  // their handlers have run; the number of frames delivered (a stream whose
  // buffers are all held skips the frame).
  int DeliverFrame();
  // A window's colour (BGRA as 0xAARRGGBB) and its picture's pixels per point.
  void SetWindowColor(uint32_t number, uint32_t argb, double pixels_per_point = 1.0);
  void SetDesktopColor(uint32_t argb);
  void SetPointer(std::optional<PointerLocation> pointer);
  void SetCursor(std::optional<CursorImage> cursor);
  std::vector<StreamRecord> Streams();

 private:
  friend class SyntheticDisplayStream;
  struct Look {
    uint32_t argb = 0xffffffff;
    double scale = 1.0;
  };
  Look LookOf(uint32_t number);
  void Compose(CapturedImage& image, const CaptureBounds& bounds, const std::vector<WindowInfo>& front_to_back);

  std::mutex mutex_;
  int32_t start_error_ = kCaptureSuccess;
  uint32_t desktop_ = 0xff808080;
  std::map<uint32_t, Look> looks_;
  std::optional<PointerLocation> pointer_;
  std::optional<CursorImage> cursor_;
  std::vector<StreamRecord> records_;
  std::vector<SyntheticDisplayStream*> running_;
};

}  // namespace platform
