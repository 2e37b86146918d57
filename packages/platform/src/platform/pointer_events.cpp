#include "platform/pointer_events.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <set>

#include <pthread.h>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "platform/x11/error_trap.h"
#include "platform/backend.h"
#include "platform/system_version.h"

namespace platform {
namespace {

constexpr const char* kPointerEventsTag = "PointerEvents";

// US-layout native key codes to keysyms: letters, digits and punctuation by
// their unshifted key.
KeySym NativeKeyToKeySym(int32_t key) {
  switch (key) {
    case 0: return XK_a;
    case 1: return XK_s;
    case 2: return XK_d;
    case 3: return XK_f;
    case 4: return XK_h;
    case 5: return XK_g;
    case 6: return XK_z;
    case 7: return XK_x;
    case 8: return XK_c;
    case 9: return XK_v;
    case 11: return XK_b;
    case 12: return XK_q;
    case 13: return XK_w;
    case 14: return XK_e;
    case 15: return XK_r;
    case 16: return XK_y;
    case 17: return XK_t;
    case 18: return XK_1;
    case 19: return XK_2;
    case 20: return XK_3;
    case 21: return XK_4;
    case 22: return XK_6;
    case 23: return XK_5;
    case 24: return XK_equal;
    case 25: return XK_9;
    case 26: return XK_7;
    case 27: return XK_minus;
    case 28: return XK_8;
    case 29: return XK_0;
    case 30: return XK_bracketright;
    case 31: return XK_o;
    case 32: return XK_u;
    case 33: return XK_bracketleft;
    case 34: return XK_i;
    case 35: return XK_p;
    case 36: return XK_Return;
    case 37: return XK_l;
    case 38: return XK_j;
    case 39: return XK_apostrophe;
    case 40: return XK_k;
    case 41: return XK_semicolon;
    case 42: return XK_backslash;
    case 43: return XK_comma;
    case 44: return XK_slash;
    case 45: return XK_n;
    case 46: return XK_m;
    case 47: return XK_period;
    case 48: return XK_Tab;
    case 49: return XK_space;
    case 50: return XK_grave;
    case 51: return XK_BackSpace;
    case 53: return XK_Escape;
    case 55: return XK_Super_L;
    case 56: return XK_Shift_L;
    case 57: return XK_Caps_Lock;
    case 58: return XK_Alt_L;
    case 59: return XK_Control_L;
    case 60: return XK_Shift_R;
    case 61: return XK_Alt_R;
    case 62: return XK_Control_R;
    case 64: return XK_F17;
    case 65: return XK_KP_Decimal;
    case 67: return XK_KP_Multiply;
    case 69: return XK_KP_Add;
    case 75: return XK_KP_Divide;
    case 76: return XK_KP_Enter;
    case 78: return XK_KP_Subtract;
    case 79: return XK_F18;
    case 80: return XK_F19;
    case 82: return XK_KP_0;
    case 83: return XK_KP_1;
    case 84: return XK_KP_2;
    case 85: return XK_KP_3;
    case 86: return XK_KP_4;
    case 87: return XK_KP_5;
    case 88: return XK_KP_6;
    case 89: return XK_KP_7;
    case 90: return XK_F20;
    case 91: return XK_KP_8;
    case 92: return XK_KP_9;
    case 96: return XK_F5;
    case 97: return XK_F6;
    case 98: return XK_F7;
    case 99: return XK_F3;
    case 100: return XK_F8;
    case 101: return XK_F9;
    case 103: return XK_F11;
    case 105: return XK_F13;
    case 106: return XK_F16;
    case 107: return XK_F14;
    case 109: return XK_F10;
    case 111: return XK_F12;
    case 113: return XK_F15;
    case 115: return XK_Home;
    case 116: return XK_Prior;
    case 117: return XK_Delete;
    case 118: return XK_F4;
    case 119: return XK_End;
    case 120: return XK_F2;
    case 121: return XK_Next;
    case 122: return XK_F1;
    case 123: return XK_Left;
    case 124: return XK_Right;
    case 125: return XK_Down;
    case 126: return XK_Up;
    default: return NoSymbol;
  }
}

// X has no click count: a count-n click posts n press/release pairs, less the
// pairs already posted at that point within the last half second. Once the
// server has gone nothing is posted and no display is known.
class XTestPointerEvents : public PointerEvents {
 public:
  explicit XTestPointerEvents(Display* display) : display_(display) {}
  ~XTestPointerEvents() override { x11::CloseDisplay(display_); }

  void Move(PointerPoint p) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return;
    MoveLocked(p);
    XFlush(display_);
  }
  void LeftDown(PointerPoint p) override { Button(p, 1, true); }
  void LeftUp(PointerPoint p) override { Button(p, 1, false); }
  void LeftDrag(PointerPoint p) override { Move(p); }

  void Click(PointerPoint p, int count) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return;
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
    if (x11::ConnectionLost(display_)) return;
    MoveLocked(p);
    XTestFakeButtonEvent(display_, 3, True, CurrentTime);
    XFlush(display_);
    XTestFakeButtonEvent(display_, 3, False, CurrentTime);
    XFlush(display_);
  }

  // Display ids are XRandR monitor indexes + 1; 0 is the root window, the
  // main display when no monitor is primary.
  // X has no click state: a down for a button already held only moves the
  // pointer, an up for a button not held posts nothing.
  void PostMouseEvent(uint32_t type, PointerPoint p, uint32_t /*button*/, int /*click_state*/) override {
    unsigned x_button = 0;
    bool press = false;
    switch (type) {
      case kMouseEventMoved:
      case kMouseEventLeftDragged:
        Move(p);
        return;
      case kMouseEventLeftDown: x_button = 1, press = true; break;
      case kMouseEventLeftUp: x_button = 1; break;
      case kMouseEventRightDown: x_button = 3, press = true; break;
      case kMouseEventRightUp: x_button = 3; break;
      case kMouseEventOtherDown: x_button = 2, press = true; break;
      case kMouseEventOtherUp: x_button = 2; break;
      default:
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return;
    const bool held = held_.count(x_button) != 0;
    if (press) {
      MoveLocked(p);
      if (!held) {
        XTestFakeButtonEvent(display_, x_button, True, CurrentTime);
        held_.insert(x_button);
      }
    } else {
      if (!held) return;
      MoveLocked(p);
      XTestFakeButtonEvent(display_, x_button, False, CurrentTime);
      held_.erase(x_button);
    }
    XFlush(display_);
  }

  // Button 4 scrolls up, 5 down: one press and release per started 120 pixels.
  void ScrollPixels(int32_t delta) override {
    if (delta == 0) return;
    const unsigned button = delta > 0 ? 4 : 5;
    const int64_t magnitude = delta > 0 ? int64_t{delta} : -int64_t{delta};
    const int64_t steps = (magnitude + 119) / 120;
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return;
    for (int64_t i = 0; i < steps; ++i) {
      XTestFakeButtonEvent(display_, button, True, CurrentTime);
      XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    XFlush(display_);
  }

  void PostKey(int32_t native_key, bool down) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return;
    const KeySym sym = NativeKeyToKeySym(native_key);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (code == 0) {
      if (unmapped_keys_.insert(native_key).second)
        KVLOGW(kPointerEventsTag, "native key {} has no key code on this display, not posted", native_key);
      return;
    }
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
  }

  uint32_t MainDisplayId() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return 0;
    int n = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &n);
    uint32_t id = 0;
    for (int i = 0; monitors && i < n; ++i) {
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
    if (x11::ConnectionLost(display_)) return {};
    if (display_id == 0) {
      Screen* screen = DefaultScreenOfDisplay(display_);
      return {0, 0, double(WidthOfScreen(screen)), double(HeightOfScreen(screen))};
    }
    int n = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &n);
    DisplayRect rect;
    if (monitors && display_id <= static_cast<uint32_t>(n)) {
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
    if (x11::ConnectionLost(display_)) return;
    MoveLocked(p);
    XTestFakeButtonEvent(display_, button, press ? True : False, CurrentTime);
    if (press)
      held_.insert(button);
    else
      held_.erase(button);
    XFlush(display_);
  }

  std::mutex mutex_;
  Display* display_;
  std::deque<std::pair<std::chrono::steady_clock::time_point, PointerPoint>> recent_;
  std::set<unsigned> held_;           // X buttons pressed through this connection
  std::set<int32_t> unmapped_keys_;   // logged once each
};

}  // namespace

std::shared_ptr<PointerEvents> CreateXTestPointerEvents(const std::string& display_name) {
  Display* display = x11::OpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (!display) return nullptr;
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    KVLOGW(kPointerEventsTag, "display has no XTest extension");
    x11::CloseDisplay(display);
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
    KVLOGW(kPointerEventsTag, "cannot open the X display, recording pointer events instead");
  else if (name != "recording")
    KVLOGW(kPointerEventsTag, "unknown pointer back end {}, recording pointer events instead", name);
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
  Call call;
  call.kind = kind;
  call.point = p;
  call.count = count;
  Add(std::move(call));
}

void RecordingPointerEvents::Add(Call call) {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  call.thread_name = name;
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
}

void RecordingPointerEvents::PostMouseEvent(uint32_t type, PointerPoint p, uint32_t button, int click_state) {
  Call call;
  call.kind = Kind::kMouseEvent;
  call.point = p;
  call.type = type;
  call.button = button;
  call.click_state = click_state;
  Add(std::move(call));
}

void RecordingPointerEvents::ScrollPixels(int32_t delta) {
  Call call;
  call.kind = Kind::kScroll;
  call.delta = delta;
  Add(std::move(call));
}

void RecordingPointerEvents::PostKey(int32_t native_key, bool down) {
  Call call;
  call.kind = Kind::kKey;
  call.key = native_key;
  call.down = down;
  Add(std::move(call));
}

bool SystemIs1015OrLater() {
  SystemVersion v = SystemVersion::Current();
  return v.major > 10 || (v.major == 10 && v.minor >= 15);
}

}  // namespace platform
