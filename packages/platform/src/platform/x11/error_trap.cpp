#include "platform/x11/error_trap.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <mutex>

#include "kvlog/log_fmt.h"

namespace platform {
namespace x11 {

namespace {
thread_local ErrorTrap* t_trap = nullptr;
}  // namespace

struct TrapAccess {
  static int Handle(Display* display, XErrorEvent* event) {
    if (t_trap && t_trap->display_ == display) {
      if (t_trap->error_ == 0) t_trap->error_ = event->error_code;
      return 0;
    }
    KVLOGW("PLATFORM", "X error {} (request {}.{}) outside a trap, ignored", static_cast<int>(event->error_code),
           static_cast<int>(event->request_code), static_cast<int>(event->minor_code));
    return 0;
  }
};

namespace {
// Returns, so Xlib goes on to the connection's exit handler: ours logs, a
// connection opened elsewhere keeps Xlib's default (ending the process).
int ReportConnectionLoss(Display*) { return 0; }

void ConnectionLost(Display* display, void*) {
  KVLOGW("PLATFORM", "X connection {} lost", DisplayString(display));
}
}  // namespace

Display* OpenDisplay(const char* name) {
  InstallErrorHandler();
  // Again each time: Qt's xcb plug-in puts Xlib's default back when it starts.
  XSetIOErrorHandler(&ReportConnectionLoss);
  Display* display = XOpenDisplay(name);
  if (display) XSetIOErrorExitHandler(display, &ConnectionLost, nullptr);
  return display;
}

void InstallErrorHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    XSetErrorHandler(&TrapAccess::Handle);
    XSetIOErrorHandler(&ReportConnectionLoss);
  });
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(t_trap) {
  InstallErrorHandler();
  t_trap = this;
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  t_trap = outer_;
}

int ErrorTrap::Sync() {
  XSync(display_, False);
  int e = error_;
  error_ = 0;
  return e;
}

bool HasRandrMonitors(Display* display) {
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  return XRRQueryExtension(display, &event_base, &error_base) && XRRQueryVersion(display, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 5));
}

}  // namespace x11
}  // namespace platform
