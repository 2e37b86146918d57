#include "platform/x11/error_trap.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kvlog/log_fmt.h"
#include "platform/display_server.h"
// Last, for LockDisplay (the display's own lock, which the exit handler
// takes back): it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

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

struct Connection {
  std::atomic<bool> lost{false};
};

struct Registry {
  std::mutex mutex;
  std::map<Display*, std::unique_ptr<Connection>> connections;
};

Registry& Connections() {
  static auto* registry = new Registry();
  return *registry;
}

struct Listeners {
  // Held while a listener runs, so that removal waits for a running call.
  std::recursive_mutex mutex;
  std::map<uint64_t, DisplayServerLostListener> listeners;
  uint64_t next = 1;
};

Listeners& LostListeners() {
  static auto* listeners = new Listeners();
  return *listeners;
}

std::atomic<bool> g_server_lost{false};

void NotifyLost(const std::string& name) {
  g_server_lost = true;
  auto& l = LostListeners();
  std::lock_guard<std::recursive_mutex> lock(l.mutex);
  for (auto& [token, listener] : l.listeners) {
    if (listener) listener(name);
  }
}

bool Ours(Display* display) {
  auto& r = Connections();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.connections.count(display) != 0;
}

// Called for every connection before its exit handler. Ours are handled by
// their exit handler; one opened elsewhere (Qt's) keeps Xlib's exit, which
// ends the process, but the loss is heard of first.
int ReportConnectionLoss(Display* display) {
  if (!Ours(display)) {
    KVLOGW("PLATFORM", "X connection {} lost", DisplayString(display));
    NotifyLost(DisplayString(display));
  }
  return 0;
}

// Returns into Xlib: since libX11 1.7 the call that found the loss then
// fails instead of ending the process.
void ConnectionLost(Display* display, void* data) {
  // Xlib takes the display's user lock for the exit it expects and never
  // gives it back: every other thread's next call on the display (even
  // XCloseDisplay) would wait for it for ever. It also lets go of the
  // display's own lock, which the call it returns into lets go of once
  // more: taken back here, the two balance (libX11 1.8).
  XUnlockDisplay(display);
  LockDisplay(display);
  auto* connection = static_cast<Connection*>(data);
  if (connection->lost.exchange(true)) return;
  KVLOGW("PLATFORM", "X connection {} lost", DisplayString(display));
  NotifyLost(DisplayString(display));
}

}  // namespace

Display* OpenDisplay(const char* name) {
  InstallErrorHandler();
  // Again each time: Qt's xcb plug-in puts its own handler back when it starts.
  XSetIOErrorHandler(&ReportConnectionLoss);
  Display* display = XOpenDisplay(name);
  if (!display) return nullptr;
  auto connection = std::make_unique<Connection>();
  XSetIOErrorExitHandler(display, &ConnectionLost, connection.get());
  auto& r = Connections();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.connections[display] = std::move(connection);
  return display;
}

bool ConnectionLost(Display* display) {
  auto& r = Connections();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.connections.find(display);
  return it != r.connections.end() && it->second->lost.load();
}

void CloseDisplay(Display* display) {
  if (!display) return;
  XCloseDisplay(display);
  auto& r = Connections();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.connections.erase(display);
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
  if (!ConnectionLost(display_)) XSync(display_, False);
  t_trap = outer_;
}

int ErrorTrap::Sync() {
  // A lost connection answers nothing: every request counts as failed.
  if (ConnectionLost(display_)) return error_ ? error_ : BadImplementation;
  XSync(display_, False);
  if (ConnectionLost(display_)) return error_ ? error_ : BadImplementation;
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

uint64_t AddDisplayServerLostListener(DisplayServerLostListener listener) {
  auto& l = x11::LostListeners();
  std::lock_guard<std::recursive_mutex> lock(l.mutex);
  const uint64_t token = l.next++;
  l.listeners[token] = std::move(listener);
  return token;
}

void RemoveDisplayServerLostListener(uint64_t token) {
  auto& l = x11::LostListeners();
  std::lock_guard<std::recursive_mutex> lock(l.mutex);
  l.listeners.erase(token);
}

bool DisplayServerLost() { return x11::g_server_lost.load(); }

}  // namespace platform
