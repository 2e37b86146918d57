// An X client window over both monitors of the rig's Xvfb that holds the
// input focus and reports the buttons and keys it sees.
#pragma once

#include <poll.h>

#include <chrono>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/main_queue.h"
#include "x11rig/xvfb_environment.h"
#include <X11/Xlib.h>  // after gtest: its macros clash
#include <X11/Xutil.h>

namespace ritest {

struct Seen {
  int type;         // ButtonPress, ButtonRelease, KeyPress, KeyRelease
  unsigned detail;  // button, or keysym
  int x, y;
  bool operator==(const Seen& o) const { return type == o.type && detail == o.detail && x == o.x && y == o.y; }
};

inline std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.type << ", " << s.detail << ", " << s.x << ", " << s.y << "}";
}

class InputWindow {
 public:
  // False when the display does not open.
  bool Open() {
    client_ = XOpenDisplay(nullptr);
    if (!client_) return false;
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.event_mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    window_ = XCreateWindow(client_, DefaultRootWindow(client_), 0, 0, 2 * x11rig::kMonitorWidth,
                            x11rig::kMonitorHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWEventMask, &attrs);
    XMapRaised(client_, window_);
    XEvent e;
    do {
      XNextEvent(client_, &e);
    } while (e.type != MapNotify);
    XSetInputFocus(client_, window_, RevertToParent, CurrentTime);
    XSync(client_, False);
    return true;
  }
  ~InputWindow() {
    if (!client_) return;
    if (window_) XDestroyWindow(client_, window_);
    XCloseDisplay(client_);
  }

  // Buttons and keys the window saw, until none arrives for 200 ms.
  std::vector<Seen> Drain() {
    platform::MainQueue().Sync([] {});
    std::vector<Seen> out;
    XSync(client_, False);
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quiet_since < std::chrono::milliseconds(200)) {
      while (XPending(client_)) {
        XEvent e;
        XNextEvent(client_, &e);
        if (e.type == ButtonPress || e.type == ButtonRelease) {
          out.push_back({e.type, e.xbutton.button, e.xbutton.x_root, e.xbutton.y_root});
          quiet_since = std::chrono::steady_clock::now();
        } else if (e.type == KeyPress || e.type == KeyRelease) {
          out.push_back({e.type, static_cast<unsigned>(XLookupKeysym(&e.xkey, 0)), 0, 0});
          quiet_since = std::chrono::steady_clock::now();
        }
      }
      pollfd p{ConnectionNumber(client_), POLLIN, 0};
      poll(&p, 1, 20);
    }
    return out;
  }

  std::pair<int, int> Pointer() {
    Window root, child;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(client_, DefaultRootWindow(client_), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
  }

 private:
  Display* client_ = nullptr;
  Window window_ = 0;
};

}  // namespace ritest
