// RandR 1.5 monitors as displays: the id is the monitor's name atom, the main
// display the primary monitor (else the first), one pixel per point.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <mutex>

#include "kvlog/log_fmt.h"
#include "platform/display_list.h"
#include "platform/x11/error_trap.h"

namespace platform {

namespace {

class X11DisplayList : public DisplayList {
 public:
  explicit X11DisplayList(Display* display) : display_(display) {}
  ~X11DisplayList() override { XCloseDisplay(display_); }

  std::vector<DisplayInfo> Displays() override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<DisplayInfo> out;
    uint32_t main = 0;
    Read(out, main);
    return out;
  }

  uint32_t MainDisplayId() override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<DisplayInfo> out;
    uint32_t main = 0;
    Read(out, main);
    return main;
  }

 private:
  void Read(std::vector<DisplayInfo>& out, uint32_t& main) {
    x11::ErrorTrap trap(display_);
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &count);
    if (trap.Sync() != 0 || !monitors) {
      if (monitors) XRRFreeMonitors(monitors);
      return;
    }
    for (int i = 0; i < count; ++i) {
      const XRRMonitorInfo& m = monitors[i];
      DisplayInfo d;
      d.id = static_cast<uint32_t>(m.name);
      if (char* name = XGetAtomName(display_, m.name)) {
        d.name = name;
        XFree(name);
      }
      d.x = m.x;
      d.y = m.y;
      d.width = m.width;
      d.height = m.height;
      d.scale = 1.0;
      if (m.primary && main == 0) main = d.id;
      out.push_back(d);
    }
    XRRFreeMonitors(monitors);
    if (main == 0 && !out.empty()) main = out.front().id;
  }

  std::mutex mutex_;
  Display* display_;
};

}  // namespace

std::shared_ptr<DisplayList> MakeX11DisplayList() {
  x11::InstallErrorHandler();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    KVLOGW("PLATFORM", "no X server at DISPLAY, display list unavailable");
    return nullptr;
  }
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base) || !XRRQueryVersion(display, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5)) {
    KVLOGW("PLATFORM", "X server lacks RandR 1.5 monitors");
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_shared<X11DisplayList>(display);
}

}  // namespace platform
