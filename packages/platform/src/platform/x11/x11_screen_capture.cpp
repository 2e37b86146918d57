// Capture over X11. A display stream runs a thread with its own connection:
// it grabs the monitor's rectangle of the root with XShm once at start and
// then after XDamage reported a change (or, when it shows the cursor, after
// the pointer or the cursor changed), never faster than the minimum frame
// time, on its grid. Still images of windows come from their Composite pixmaps, so covered
// windows are whole. Every request naming a window of another program runs
// under an error trap. A connection whose server has gone gets no more
// requests: the stream's thread ends, the still images fail.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <time.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "kvlog/log_fmt.h"
#include "platform/capture/convert.h"
#include "platform/capture/cursor_blend.h"
#include "platform/capture/frame_ring.h"
#include "platform/capture/frame_time.h"
#include "platform/capture/screen_capture.h"
#include "platform/display_list.h"
#include "platform/serial_queue.h"
#include "platform/x11/error_trap.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Attaches the segment; (void*)-1 when it cannot. Under ThreadSanitizer the
// segment must be new memory: shmat may map it where a finished thread's
// stack was (glibc frees cached stacks without the intercepted munmap), and
// the X server's writes into it are invisible, so the old thread's accesses
// would stay in the sanitizer's shadow and look like races with our reads of
// the grab. shmat is not intercepted (and the run-time's AnnotateNewMemory
// does nothing), mmap is: the segment goes over a fresh anonymous mapping.
void* AttachSegment(int id, size_t size) {
#if defined(__SANITIZE_THREAD__)
  void* fresh = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (fresh != MAP_FAILED) {
    void* at = shmat(id, fresh, SHM_REMAP);
    if (at != reinterpret_cast<void*>(-1)) return at;
    munmap(fresh, size);
  }
#else
  (void)size;
#endif
  return shmat(id, nullptr, 0);
}

struct MonitorRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The monitor named by the atom (0: the primary one, else the first).
std::optional<MonitorRect> FindMonitor(Display* display, uint32_t id) {
  if (x11::ConnectionLost(display)) return std::nullopt;
  x11::ErrorTrap trap(display);
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (trap.Sync() != 0 || !monitors) {
    if (monitors) XRRFreeMonitors(monitors);
    return std::nullopt;
  }
  std::optional<MonitorRect> found;
  for (int i = 0; i < count && !found; ++i) {
    const auto& m = monitors[i];
    if ((id == 0 && m.primary) || (id != 0 && static_cast<uint32_t>(m.name) == id)) {
      found = MonitorRect{m.x, m.y, m.width, m.height};
    }
  }
  if (!found && id == 0 && count > 0) found = MonitorRect{monitors[0].x, monitors[0].y, monitors[0].width,
                                                          monitors[0].height};
  XRRFreeMonitors(monitors);
  return found;
}

// XFixes cursor pixels are premultiplied ARGB in longs.
std::optional<CursorImage> FetchCursor(Display* display) {
  if (x11::ConnectionLost(display)) return std::nullopt;
  x11::ErrorTrap trap(display);
  XFixesCursorImage* c = XFixesGetCursorImage(display);
  if (trap.Sync() != 0 || !c) {
    if (c) XFree(c);
    return std::nullopt;
  }
  std::optional<CursorImage> out;
  if (c->width > 0 && c->height > 0 && c->width <= 1024 && c->height <= 1024) {
    CursorImage cursor;
    cursor.image = CapturedImage(c->width, c->height);
    cursor.hot_x = c->xhot;
    cursor.hot_y = c->yhot;
    for (size_t i = 0; i < size_t{c->width} * c->height; ++i) {
      const auto p = static_cast<uint32_t>(c->pixels[i]);
      const unsigned a = p >> 24;
      uint8_t* d = cursor.image.pixels.data() + i * 4;
      for (int k = 0; k < 3; ++k) {
        const unsigned v = (p >> (8 * k)) & 0xff;
        d[k] = static_cast<uint8_t>(a == 0 ? 0 : std::min(255u, v * 255 / a));
      }
      d[3] = static_cast<uint8_t>(a);
    }
    out = std::move(cursor);
  }
  XFree(c);
  return out;
}

// A picture of a drawable's rectangle as BGRA; null on error.
std::shared_ptr<CapturedImage> GetImage(Display* display, Drawable drawable, int x, int y, unsigned w, unsigned h) {
  if (x11::ConnectionLost(display)) return nullptr;
  x11::ErrorTrap trap(display);
  XImage* image = XGetImage(display, drawable, x, y, w, h, AllPlanes, ZPixmap);
  if (trap.Sync() != 0 || !image) {
    if (image) XDestroyImage(image);
    return nullptr;
  }
  std::shared_ptr<CapturedImage> out;
  if (image->bits_per_pixel == 32) {
    out = std::make_shared<CapturedImage>(w, h);
    for (unsigned r = 0; r < h; ++r) {
      const auto* s = reinterpret_cast<const uint32_t*>(image->data + size_t{r} * image->bytes_per_line);
      auto* d = reinterpret_cast<uint32_t*>(out->pixels.data() + r * out->bytes_per_row);
      for (unsigned c = 0; c < w; ++c) d[c] = s[c] | 0xff000000u;
    }
  } else {
    out = std::make_shared<CapturedImage>(w, h);
    for (unsigned r = 0; r < h; ++r) {
      auto* d = reinterpret_cast<uint32_t*>(out->pixels.data() + r * out->bytes_per_row);
      for (unsigned c = 0; c < w; ++c) d[c] = static_cast<uint32_t>(XGetPixel(image, c, r)) | 0xff000000u;
    }
  }
  XDestroyImage(image);
  return out;
}

void Blit(CapturedImage& canvas, const CapturedImage& image, int64_t left, int64_t top) {
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(left + image.width, canvas.width);
  const int64_t y1 = std::min<int64_t>(top + image.height, canvas.height);
  if (x1 <= x0) return;
  for (int64_t y = y0; y < y1; ++y) {
    std::memcpy(canvas.pixels.data() + static_cast<size_t>(y) * canvas.bytes_per_row + x0 * 4,
                image.pixels.data() + static_cast<size_t>(y - top) * image.bytes_per_row + (x0 - left) * 4,
                static_cast<size_t>(x1 - x0) * 4);
  }
}

class X11DisplayStream : public DisplayStream {
 public:
  X11DisplayStream(uint32_t display, uint32_t width, uint32_t height, PixelFormatType format,
                   const DisplayStreamProperties& properties, std::shared_ptr<SerialQueue> queue,
                   DisplayStreamHandler handler)
      : display_id_(display),
        width_(width),
        height_(height),
        format_(format),
        properties_(properties),
        queue_(std::move(queue)),
        handler_(std::move(handler)) {
    double t = properties_.minimum_frame_time;
    if (!std::isfinite(t)) t = 1.0;
    if (t < 0) t = 0;
    min_frame_time_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(t));
  }

  ~X11DisplayStream() override { Stop(); }

  int32_t Start() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) return kCaptureInvalidOperation;
    Display* display = x11::OpenDisplay(nullptr);
    if (!display) return kCaptureFailure;
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XDamageQueryExtension(display, &damage_event_, &error_base) ||
        !XDamageQueryVersion(display, &major, &minor) || !XFixesQueryVersion(display, &major, &minor) ||
        !XFixesQueryExtension(display, &fixes_event_, &error_base) ||
        !XRRQueryExtension(display, &event_base, &error_base) || !FindMonitor(display, display_id_)) {
      x11::CloseDisplay(display);
      return kCaptureFailure;
    }
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
      x11::CloseDisplay(display);
      return kCaptureFailure;
    }
    display_ = display;
    started_ = true;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return kCaptureSuccess;
  }

  int32_t Stop() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_) return kCaptureInvalidOperation;
    stopping_.store(true);
    uint64_t one = 1;
    if (write(wake_, &one, sizeof one) < 0) {
      // The thread also looks at the flag on every turn.
    }
    thread_.join();
    running_ = false;
    close(wake_);
    wake_ = -1;
    auto handler = handler_;
    queue_->Async([handler] { handler(FrameStatus::Stopped, SteadyNowNs(), nullptr, nullptr); });
    return kCaptureSuccess;
  }

 private:
  struct Shm {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    bool attached = false;
  };

  bool SetUpShm(Shm& shm, const MonitorRect& m) {
    if (x11::ConnectionLost(display_) || !XShmQueryExtension(display_)) return false;
    int screen = DefaultScreen(display_);
    shm.image = XShmCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap,
                                nullptr, &shm.info, m.width, m.height);
    if (!shm.image || shm.image->bits_per_pixel != 32) return false;
    const size_t size = size_t(shm.image->bytes_per_line) * shm.image->height;
    shm.info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (shm.info.shmid < 0) return false;
    shm.info.shmaddr = shm.image->data = static_cast<char*>(AttachSegment(shm.info.shmid, size));
    shm.info.readOnly = False;
    if (shm.info.shmaddr == reinterpret_cast<char*>(-1)) {
      shm.info.shmaddr = shm.image->data = nullptr;
      shmctl(shm.info.shmid, IPC_RMID, nullptr);
      return false;
    }
    x11::ErrorTrap trap(display_);
    XShmAttach(display_, &shm.info);
    shm.attached = trap.Sync() == 0;
    // Freed by the system once both sides have detached.
    shmctl(shm.info.shmid, IPC_RMID, nullptr);
    return shm.attached;
  }

  void TearDownShm(Shm& shm) {
    if (shm.attached && !x11::ConnectionLost(display_)) {
      x11::ErrorTrap trap(display_);
      XShmDetach(display_, &shm.info);
      trap.Sync();
    }
    if (shm.info.shmaddr) shmdt(shm.info.shmaddr);
    if (shm.image) {
      shm.image->data = nullptr;
      XDestroyImage(shm.image);
    }
    shm = Shm{};
  }

  void Run() {
    kvlog::v3::SetCurrentThreadName("X11DisplayStream");
    Window root = DefaultRootWindow(display_);
    std::optional<MonitorRect> monitor = FindMonitor(display_, display_id_);
    Shm shm;
    bool use_shm = monitor && SetUpShm(shm, *monitor);
    if (!use_shm) TearDownShm(shm);
    Damage damage = 0;
    XserverRegion region = 0;
    {
      x11::ErrorTrap trap(display_);
      damage = XDamageCreate(display_, root, XDamageReportNonEmpty);
      region = XFixesCreateRegion(display_, nullptr, 0);
      if (properties_.show_cursor) XFixesSelectCursorInput(display_, root, XFixesDisplayCursorNotifyMask);
      trap.Sync();
    }
    FrameRing ring(width_, height_, format_, properties_.queue_depth);
    std::vector<uint8_t> pixels;  // the grab without XShm
    bool first = true;
    bool pending = true;
    bool cursor_changed = true;
    std::optional<CursorImage> cursor;
    int pointer_x = -1;
    int pointer_y = -1;
    std::vector<UpdateRect> extra;
    Clock::time_point last = Clock::now() - min_frame_time_;
    const int xfd = ConnectionNumber(display_);

    auto lost = [this] { return x11::ConnectionLost(display_); };
    while (!stopping_.load() && !lost()) {
      using std::chrono::microseconds;
      int64_t timeout_us = 100000;
      if (pending) {
        // Until the frame time has passed; a little while when buffers are all held.
        auto wait = std::chrono::duration_cast<microseconds>(last + min_frame_time_ - Clock::now());
        timeout_us = std::clamp<int64_t>(wait.count(), 500, 100000);
      } else if (properties_.show_cursor) {
        timeout_us = std::clamp<int64_t>(std::chrono::duration_cast<microseconds>(min_frame_time_).count(), 5000,
                                         100000);
      }
      if (XPending(display_) == 0 && !lost()) {
        pollfd fds[2] = {{xfd, POLLIN, 0}, {wake_, POLLIN, 0}};
        const timespec ts{static_cast<time_t>(timeout_us / 1000000), static_cast<long>(timeout_us % 1000000) * 1000};
        ppoll(fds, 2, &ts, nullptr);
      }
      if (stopping_.load()) break;
      while (!lost() && XPending(display_) > 0 && !lost()) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == damage_event_ + XDamageNotify) pending = true;
        if (event.type == fixes_event_ + XFixesCursorNotify) cursor_changed = true;
      }
      if (lost()) break;
      if (properties_.show_cursor) {
        Window r = 0;
        Window child = 0;
        int rx = 0;
        int ry = 0;
        int wx = 0;
        int wy = 0;
        unsigned mask = 0;
        x11::ErrorTrap trap(display_);
        if (XQueryPointer(display_, root, &r, &child, &rx, &ry, &wx, &wy, &mask) && !lost() &&
            (rx != pointer_x || ry != pointer_y || cursor_changed)) {
          if (cursor && monitor) extra.push_back(CursorRect(*cursor, *monitor, pointer_x, pointer_y));
          pointer_x = rx;
          pointer_y = ry;
          if (cursor_changed) cursor = FetchCursor(display_);
          cursor_changed = false;
          if (cursor && monitor) extra.push_back(CursorRect(*cursor, *monitor, pointer_x, pointer_y));
          pending = true;
        }
      }
      if (lost()) break;
      if (!pending) continue;
      const auto now = Clock::now();
      if (now < last + min_frame_time_) continue;
      PixelBuffer* buffer = ring.Acquire();
      if (buffer == nullptr) continue;  // all held: skip this turn, try again shortly
      monitor = FindMonitor(display_, display_id_);
      if (lost()) break;
      if (!monitor) {
        // The display has gone: no more frames until it is back.
        pending = false;
        continue;
      }
      if (use_shm && (shm.image->width != monitor->width || shm.image->height != monitor->height)) {
        TearDownShm(shm);
        use_shm = SetUpShm(shm, *monitor);
        if (!use_shm) TearDownShm(shm);
      }
      std::vector<UpdateRect> dirty = TakeDamage(damage, region, *monitor);
      if (first) dirty.assign(1, UpdateRect{0, 0, double(monitor->width), double(monitor->height)});
      dirty.insert(dirty.end(), extra.begin(), extra.end());
      extra.clear();
      uint8_t* data = nullptr;
      size_t bytes_per_row = 0;
      if (!Grab(shm, use_shm, *monitor, pixels, data, bytes_per_row)) {
        if (lost()) break;
        pending = false;
        continue;
      }
      if (properties_.show_cursor && cursor && pointer_x >= 0) {
        BlendCursor(data, bytes_per_row, monitor->width, monitor->height, *cursor,
                    int64_t{pointer_x} - monitor->x - cursor->hot_x, int64_t{pointer_y} - monitor->y - cursor->hot_y);
      }
      CopyBGRA(data, bytes_per_row, monitor->width, monitor->height, buffer);
      ScaleRects(dirty, *monitor);
      // Frames keep to the grid of the minimum frame time, as a display's
      // refresh does: one taken a little late does not push back every later
      // one (the rate stays the cap); after a still spell the grid restarts.
      last = now - last < 2 * min_frame_time_ ? last + min_frame_time_ : now;
      first = false;
      pending = false;
      Deliver(buffer, std::move(dirty));
    }

    if (lost()) {
      KVLOGW("PLATFORM", "display stream of {} stops: the X server has gone", display_id_);
    } else {
      x11::ErrorTrap trap(display_);
      if (damage) XDamageDestroy(display_, damage);
      if (region) XFixesDestroyRegion(display_, region);
      trap.Sync();
    }
    TearDownShm(shm);
    x11::CloseDisplay(display_);
    display_ = nullptr;
  }

  static UpdateRect CursorRect(const CursorImage& c, const MonitorRect& m, int px, int py) {
    return {double(px - m.x - c.hot_x), double(py - m.y - c.hot_y), double(c.image.width), double(c.image.height)};
  }

  std::vector<UpdateRect> TakeDamage(Damage damage, XserverRegion region, const MonitorRect& m) {
    std::vector<UpdateRect> out;
    if (x11::ConnectionLost(display_)) return out;
    x11::ErrorTrap trap(display_);
    XDamageSubtract(display_, damage, None, region);
    int count = 0;
    XRectangle* rects = XFixesFetchRegion(display_, region, &count);
    if (trap.Sync() != 0 || !rects) {
      if (rects) XFree(rects);
      return out;
    }
    for (int i = 0; i < count; ++i) {
      const int x0 = std::max<int>(rects[i].x, m.x);
      const int y0 = std::max<int>(rects[i].y, m.y);
      const int x1 = std::min<int>(rects[i].x + rects[i].width, m.x + m.width);
      const int y1 = std::min<int>(rects[i].y + rects[i].height, m.y + m.height);
      if (x1 > x0 && y1 > y0) out.push_back({double(x0 - m.x), double(y0 - m.y), double(x1 - x0), double(y1 - y0)});
    }
    XFree(rects);
    return out;
  }

  // Update rectangles in output pixels.
  void ScaleRects(std::vector<UpdateRect>& rects, const MonitorRect& m) const {
    if (static_cast<int>(width_) == m.width && static_cast<int>(height_) == m.height) return;
    const double sx = double(width_) / m.width;
    const double sy = double(height_) / m.height;
    for (auto& r : rects) r = {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
  }

  bool Grab(Shm& shm, bool use_shm, const MonitorRect& m, std::vector<uint8_t>& pixels, uint8_t*& data,
            size_t& bytes_per_row) {
    if (x11::ConnectionLost(display_)) return false;
    x11::ErrorTrap trap(display_);
    if (use_shm) {
      Bool ok = XShmGetImage(display_, DefaultRootWindow(display_), shm.image, m.x, m.y, AllPlanes);
      if (trap.Sync() != 0 || !ok) return false;
      data = reinterpret_cast<uint8_t*>(shm.image->data);
      bytes_per_row = static_cast<size_t>(shm.image->bytes_per_line);
      return true;
    }
    auto image = GetImage(display_, DefaultRootWindow(display_), m.x, m.y, m.width, m.height);
    if (!image) return false;
    pixels = std::move(image->pixels);
    data = pixels.data();
    bytes_per_row = size_t(m.width) * 4;
    return true;
  }

  void Deliver(PixelBuffer* buffer, std::vector<UpdateRect> dirty) {
    buffer->Retain();
    auto* update = DisplayStreamUpdate::Create(std::move(dirty), {});
    auto handler = handler_;
    const uint64_t time = SteadyNowNs();
    queue_->Async([handler, buffer, update, time] {
      handler(FrameStatus::Complete, time, buffer, update);
      update->Release();
      buffer->Release();
    });
  }

  const uint32_t display_id_;
  const uint32_t width_;
  const uint32_t height_;
  const PixelFormatType format_;
  const DisplayStreamProperties properties_;
  Clock::duration min_frame_time_{};
  std::shared_ptr<SerialQueue> queue_;
  DisplayStreamHandler handler_;

  std::mutex mutex_;
  bool started_ = false;
  bool running_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  int wake_ = -1;
  Display* display_ = nullptr;  // owned by the thread while it runs
  int damage_event_ = 0;
  int fixes_event_ = 0;
};

class X11ScreenCapture : public ScreenCapture {
 public:
  explicit X11ScreenCapture(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    // Every top-level window gets a pixmap of its own, which keeps the
    // covered parts; the server still draws the screen itself.
    x11::ErrorTrap trap(display_);
    XCompositeRedirectSubwindows(display_, root_, CompositeRedirectAutomatic);
    trap.Sync();
  }
  ~X11ScreenCapture() override { x11::CloseDisplay(display_); }

  std::unique_ptr<DisplayStream> CreateDisplayStream(uint32_t display, uint32_t width, uint32_t height,
                                                     PixelFormatType format, const DisplayStreamProperties& properties,
                                                     std::shared_ptr<SerialQueue> queue,
                                                     DisplayStreamHandler handler) override {
    if (width == 0 || height == 0 || !queue || !handler) return nullptr;
    if (format != kPixelFormat32BGRA && format != kPixelFormat420YpCbCr8BiPlanar) return nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!FindMonitor(display_, display)) return nullptr;
    }
    return std::make_unique<X11DisplayStream>(display, width, height, format, properties, std::move(queue),
                                              std::move(handler));
  }

  std::shared_ptr<CapturedImage> ImageOfBounds(const CaptureBounds& b) override {
    if (b.width <= 0 || b.height <= 0) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return nullptr;
    const int sw = DisplayWidth(display_, DefaultScreen(display_));
    const int sh = DisplayHeight(display_, DefaultScreen(display_));
    const int x0 = std::max(b.x, 0);
    const int y0 = std::max(b.y, 0);
    const int x1 = std::min(b.x + b.width, sw);
    const int y1 = std::min(b.y + b.height, sh);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    auto part = GetImage(display_, root_, x0, y0, x1 - x0, y1 - y0);
    if (!part) return nullptr;
    if (x0 == b.x && y0 == b.y && x1 - x0 == b.width && y1 - y0 == b.height) return part;
    auto image = std::make_shared<CapturedImage>(b.width, b.height);
    Opaque(*image);
    Blit(*image, *part, x0 - b.x, y0 - b.y);
    return image;
  }

  std::shared_ptr<CapturedImage> ImageOfWindows(const CaptureBounds& b, const std::vector<uint32_t>& windows) override {
    if (b.width <= 0 || b.height <= 0) return nullptr;
    auto image = std::make_shared<CapturedImage>(b.width, b.height);
    Opaque(*image);
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      int x = 0;
      int y = 0;
      if (auto w = WindowImage(*it, &x, &y)) Blit(*image, *w, int64_t{x} - b.x, int64_t{y} - b.y);
    }
    return image;
  }

  std::shared_ptr<CapturedImage> ImageOfWindow(uint32_t number) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return WindowImage(number, nullptr, nullptr);
  }

  std::optional<CursorImage> Cursor() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return FetchCursor(display_);
  }

  std::optional<PointerLocation> Pointer() override {
    int rx = 0;
    int ry = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Window r = 0;
      Window child = 0;
      int wx = 0;
      int wy = 0;
      unsigned mask = 0;
      if (x11::ConnectionLost(display_)) return std::nullopt;
      x11::ErrorTrap trap(display_);
      if (!XQueryPointer(display_, root_, &r, &child, &rx, &ry, &wx, &wy, &mask) || x11::ConnectionLost(display_))
        return std::nullopt;
    }
    // y upwards from the main display's bottom edge.
    auto list = DisplayList::Get();
    const uint32_t main = list->MainDisplayId();
    for (const auto& d : list->Displays()) {
      if (d.id == main) return PointerLocation{double(rx), double(d.y + d.height - ry)};
    }
    return std::nullopt;
  }

 private:
  static void Opaque(CapturedImage& image) {
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 0xff;
  }

  // Under the lock. The window's picture from its Composite pixmap, without
  // its border; its global top-left corner when asked.
  std::shared_ptr<CapturedImage> WindowImage(uint32_t number, int* gx, int* gy) {
    if (x11::ConnectionLost(display_)) return nullptr;
    x11::ErrorTrap trap(display_);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display_, number, &attrs) || trap.Sync() != 0) return nullptr;
    if (attrs.map_state != IsViewable || attrs.c_class == InputOnly || attrs.width <= 0 || attrs.height <= 0) {
      return nullptr;
    }
    if (gx && gy) {
      Window child = 0;
      if (!XTranslateCoordinates(display_, number, root_, 0, 0, gx, gy, &child) || trap.Sync() != 0) return nullptr;
    }
    Pixmap pixmap = XCompositeNameWindowPixmap(display_, number);
    if (trap.Sync() != 0) return nullptr;
    auto image = GetImage(display_, pixmap, attrs.border_width, attrs.border_width, attrs.width, attrs.height);
    XFreePixmap(display_, pixmap);
    trap.Sync();
    return image;
  }

  std::mutex mutex_;
  Display* display_;
  Window root_;
};

}  // namespace

std::shared_ptr<ScreenCapture> MakeX11ScreenCapture() {
  x11::InstallErrorHandler();
  Display* display = x11::OpenDisplay(nullptr);
  if (!display) {
    KVLOGW("PLATFORM", "no X server at DISPLAY, screen capture unavailable");
    return nullptr;
  }
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  bool ok = XCompositeQueryExtension(display, &event_base, &error_base) &&
            XCompositeQueryVersion(display, &major, &minor) && (major > 0 || minor >= 2) &&
            XDamageQueryExtension(display, &event_base, &error_base) &&
            XFixesQueryExtension(display, &event_base, &error_base) &&
            XRRQueryExtension(display, &event_base, &error_base);
  if (!ok) {
    KVLOGW("PLATFORM", "X server lacks Composite, Damage, XFixes or RandR, screen capture unavailable");
    x11::CloseDisplay(display);
    return nullptr;
  }
  XFixesQueryVersion(display, &major, &minor);
  XDamageQueryVersion(display, &major, &minor);
  return std::make_shared<X11ScreenCapture>(display);
}

}  // namespace platform
