#include "platform/pointer_events.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <cmath>
#include <deque>

#include <pthread.h>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "platform/x11/error_trap.h"
#include "platform/backend.h"
#include "platform/system_version.h"

namespace platform {
namespace {

constexpr const char* kTag = "PointerEvents";

// X has no click count: a count-n click posts n press/release pairs, less the
// pairs already posted at that point within the last half second.
class XTestPointerEvents : public PointerEvents {
 public:
  explicit XTestPointerEvents(Display* display) : display_(display) {}
  ~XTestPointerEvents() override { XCloseDisplay(display_); }

  void Move(PointerPoint p) override {
    std::lock_guard<std::mutex> lock(mutex_);
    MoveLocked(p);
    XFlush(display_);
  }
  void LeftDown(PointerPoint p) override { Button(p, 1, true); }
  void LeftUp(PointerPoint p) override { Button(p, 1, false); }
  void LeftDrag(PointerPoint p) override { Move(p); }

  void Click(PointerPoint p, int count) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    while (!recent_.empty() && now - recent_.front().first > std::chrono::milliseconds(500)) recent_.pop_front();
    int already = 0;
    for (const auto& r : recent_) {
      if (std::lround(r.second.x) == std::lround(p.x) && std::lround(r.second.y) == std::lround(p.y)) ++already;
    }
    int pairs = count <= 1 ? 1 : std::max(1, count - already);
    MoveLocked(p);
    for (int i = 0; i < pairs; ++i) {
      XTestFakeButtonEvent(display_, 1, True, CurrentTime);
      XFlush(display_);
      XTestFakeButtonEvent(display_, 1, False, CurrentTime);
      XFlush(display_);
      recent_.emplace_back(now, p);
    }
  }

  void RightClick(PointerPoint p) override {
    std::lock_guard<std::mutex> lock(mutex_);
    MoveLocked(p);
    XTestFakeButtonEvent(display_, 3, True, CurrentTime);
    XFlush(display_);
    XTestFakeButtonEvent(display_, 3, False, CurrentTime);
    XFlush(display_);
  }

  // Display ids are XRandR monitor indexes + 1; 0 is the root window, the
  // main display when no monitor is primary.
  uint32_t MainDisplayId() override {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &n);
    uint32_t id = 0;
    for (int i = 0; i < n; ++i) {
      if (monitors[i].primary) {
        id = static_cast<uint32_t>(i + 1);
        break;
      }
    }
    if (monitors) XRRFreeMonitors(monitors);
    return id;
  }

  DisplayRect DisplayBounds(uint32_t display_id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (display_id == 0) {
      Screen* screen = DefaultScreenOfDisplay(display_);
      return {0, 0, double(WidthOfScreen(screen)), double(HeightOfScreen(screen))};
    }
    int n = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &n);
    DisplayRect rect;
    if (display_id <= static_cast<uint32_t>(n)) {
      const XRRMonitorInfo& m = monitors[display_id - 1];
      rect = {double(m.x), double(m.y), double(m.width), double(m.height)};
    }
    if (monitors) XRRFreeMonitors(monitors);
    return rect;
  }

 private:
  void MoveLocked(PointerPoint p) {
    XTestFakeMotionEvent(display_, -1, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                         CurrentTime);
  }
  void Button(PointerPoint p, unsigned button, bool press) {
    std::lock_guard<std::mutex> lock(mutex_);
    MoveLocked(p);
    XTestFakeButtonEvent(display_, button, press ? True : False, CurrentTime);
    XFlush(display_);
  }

  std::mutex mutex_;
  Display* display_;
  std::deque<std::pair<std::chrono::steady_clock::time_point, PointerPoint>> recent_;
};

}  // namespace

std::shared_ptr<PointerEvents> CreateXTestPointerEvents(const std::string& display_name) {
  Display* display = x11::OpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (!display) return nullptr;
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    KVLOGW(kTag, "display has no XTest extension");
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_shared<XTestPointerEvents>(display);
}

namespace {
std::vector<BackendBuilder<PointerEvents>> PointerBuilders() {
  return {
      {"xtest", [] { return 50; }, [] { return CreateXTestPointerEvents(); }},
      {"recording", [] { return 1; }, [] { return std::make_shared<RecordingPointerEvents>(); }},
  };
}
}  // namespace

std::shared_ptr<PointerEvents> CreatePointerEvents(const std::string& name) {
  auto builders = PointerBuilders();
  if (name.empty()) return ChooseBackend<PointerEvents>("POINTER", builders);
  if (auto events = MakeBackend<PointerEvents>(name, builders)) return events;
  if (name == "xtest")
    KVLOGW(kTag, "cannot open the X display, recording pointer events instead");
  else if (name != "recording")
    KVLOGW(kTag, "unknown pointer back end {}, recording pointer events instead", name);
  return std::make_shared<RecordingPointerEvents>();
}

std::shared_ptr<PointerEvents> SharedPointerEvents() {
  static std::shared_ptr<PointerEvents>* shared = new std::shared_ptr<PointerEvents>(CreatePointerEvents());
  return *shared;
}

RecordingPointerEvents::RecordingPointerEvents() : displays_{{1, DisplayRect{0, 0, 1440, 900}}} {}

uint32_t RecordingPointerEvents::MainDisplayId() {
  std::lock_guard<std::mutex> lock(mutex_);
  return displays_.empty() ? 0 : displays_.front().first;
}

DisplayRect RecordingPointerEvents::DisplayBounds(uint32_t display_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& d : displays_) {
    if (d.first == display_id) return d.second;
  }
  return {};
}

std::vector<RecordingPointerEvents::Call> RecordingPointerEvents::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void RecordingPointerEvents::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

void RecordingPointerEvents::SetDisplays(std::vector<std::pair<uint32_t, DisplayRect>> displays) {
  std::lock_guard<std::mutex> lock(mutex_);
  displays_ = std::move(displays);
}

void RecordingPointerEvents::Add(Kind kind, PointerPoint p, int count) {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({kind, p, count, name});
}

bool SystemIs1015OrLater() {
  SystemVersion v = SystemVersion::Current();
  return v.major > 10 || (v.major == 10 && v.minor >= 15);
}

}  // namespace platform
