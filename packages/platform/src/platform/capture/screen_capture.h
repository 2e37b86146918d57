// Pictures of the screen: display streams that push frames of one display,
// still images of the display, of chosen windows or of one window, and the
// cursor with the pointer. Back ends: "x11" (XShm, XDamage, XFixes and
// Composite on $DISPLAY) and "synthetic" (a test pattern, flat-coloured
// windows, a pointer and cursor set by tests). Coordinates: bounds are global
// points with the origin at the main display's top-left corner; the pointer
// is in global points with y measured up from the main display's bottom edge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/video/display_stream_update.h"
#include "platform/video/pixel_buffer.h"
#include "platform/window_list.h"

namespace platform {

class SerialQueue;

// Display-stream frame statuses.
enum class FrameStatus : int32_t { Complete = 0, Idle = 1, Blank = 2, Stopped = 3 };

// Results of Start and Stop.
inline constexpr int32_t kCaptureSuccess = 0;
inline constexpr int32_t kCaptureFailure = 1000;
inline constexpr int32_t kCaptureInvalidOperation = 1010;

struct DisplayStreamProperties {
  int queue_depth = 3;              // buffers in flight at most
  double minimum_frame_time = 0.0;  // a grid step in seconds: one frame per step at most; <= 0: none
  bool preserve_aspect_ratio = true;  // recorded; frames always fill the output size
  bool show_cursor = false;
};

// Called on the stream's queue. The buffer and the update are valid during
// the call; retain them to keep them. Both are null for a Stopped status.
// time: steady-clock nanoseconds when the frame was taken.
using DisplayStreamHandler =
    std::function<void(FrameStatus status, uint64_t time, PixelBuffer* buffer, DisplayStreamUpdate* update)>;

class DisplayStream {
 public:
  // Stops a running stream (delivering its Stopped status).
  virtual ~DisplayStream() = default;
  // kCaptureSuccess, or an error; a stream starts once.
  virtual int32_t Start() = 0;
  // Ends a running stream: no frame follows, then exactly one Stopped status.
  // kCaptureInvalidOperation when it is not running.
  virtual int32_t Stop() = 0;
};

// A BGRA picture owned by its holder.
struct CapturedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t bytes_per_row = 0;
  std::vector<uint8_t> pixels;

  CapturedImage() = default;
  CapturedImage(uint32_t w, uint32_t h) : width(w), height(h), bytes_per_row(size_t{w} * 4), pixels(bytes_per_row * h) {}
  ImageView View() const { return {width, height, bytes_per_row, pixels.data()}; }
};

// The cursor picture (straight alpha) and its hot spot from its top-left corner.
struct CursorImage {
  CapturedImage image;
  int32_t hot_x = 0;
  int32_t hot_y = 0;
};

struct PointerLocation {
  double x = 0;
  double y = 0;
};

struct CaptureBounds {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;

  // A stream of the display (0: the main one) at width x height pixels in
  // BGRA or '420v', delivering to the handler on the queue. Null when it
  // cannot be made. An infinite minimum frame time (a rate of 0) counts as
  // one second.
  virtual std::unique_ptr<DisplayStream> CreateDisplayStream(uint32_t display, uint32_t width, uint32_t height,
                                                             PixelFormatType format,
                                                             const DisplayStreamProperties& properties,
                                                             std::shared_ptr<SerialQueue> queue,
                                                             DisplayStreamHandler handler) = 0;
  // Everything on screen within the bounds; null when nothing can be taken.
  virtual std::shared_ptr<CapturedImage> ImageOfBounds(const CaptureBounds& bounds) = 0;
  // The windows (front to back, as listed) composed bottom to top over black
  // within the bounds, each whole even where others cover it.
  virtual std::shared_ptr<CapturedImage> ImageOfWindows(const CaptureBounds& bounds,
                                                        const std::vector<uint32_t>& windows) = 0;
  // One window's own picture at its size; null when it is gone or not shown.
  virtual std::shared_ptr<CapturedImage> ImageOfWindow(uint32_t number) = 0;
  // The current cursor; nullopt when there is none.
  virtual std::optional<CursorImage> Cursor() = 0;
  // The pointer; nullopt when it cannot be read.
  virtual std::optional<PointerLocation> Pointer() = 0;

  // The on-screen windows, front to back (from the window list).
  std::vector<WindowInfo> OnScreenWindows();
  // Height in pixels of the display (0: the main one); 0 when it is unknown.
  static int32_t DisplayPixelsHigh(uint32_t display);

  // The process-wide back end, chosen on first use (kind "CAPTURE").
  static std::shared_ptr<ScreenCapture> Get();
  // Replaces the process-wide back end (null: choose again); returns the old one.
  static std::shared_ptr<ScreenCapture> Set(std::shared_ptr<ScreenCapture> capture);
};

// Null when no X server answers at $DISPLAY or it lacks an extension.
std::shared_ptr<ScreenCapture> MakeX11ScreenCapture();

}  // namespace platform
