#include "platform/x11/error_trap.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <setjmp.h>

#include <atomic>
#include <cstdlib>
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
// Set while this thread's XOpenDisplay runs for OpenDisplay.
thread_local sigjmp_buf* t_opening = nullptr;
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

struct UnownedLoss {
  std::mutex mutex;
  UnownedDisplayLostHandler handler;
};

UnownedLoss& UnownedLossHandler() {
  static auto* loss = new UnownedLoss();
  return *loss;
}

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

// Called for every connection before its exit handler; inside OpenDisplay's
// XOpenDisplay, before the connection has one of ours. Ours are handled by
// their exit handler. One opened elsewhere (Qt's) keeps Xlib's exit, which
// ends the process: its owner goes on making requests, so the call that
// found the loss must not just fail as ours do. The listeners hear of the
// loss first, then the unowned-loss handler may end the process its own way.
int ReportConnectionLoss(Display* display) {
  if (t_opening) {
    // XOpenDisplay's own first requests found the server gone. The new
    // connection has Xlib's exit yet and nobody else knows of it: back to
    // OpenDisplay, leaving it behind. Nothing here has a destructor.
    sigjmp_buf* back = t_opening;
    t_opening = nullptr;
    siglongjmp(*back, 1);
  }
  if (!Ours(display)) {
    const std::string name = DisplayString(display);
    KVLOGW("PLATFORM", "X connection {} lost", name);
    NotifyLost(name);
    UnownedDisplayLostHandler handler;
    {
      auto& loss = UnownedLossHandler();
      std::lock_guard<std::mutex> lock(loss.mutex);
      handler = loss.handler;
    }
    if (handler) handler(name);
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

// XOpenDisplay, or nullptr with `lost` set when the server went while it
// opened the connection. No object with a destructor lives in this frame.
Display* OpenOrLose(const char* name, bool& lost) {
  sigjmp_buf back;
  if (sigsetjmp(back, 0) != 0) {
    lost = true;
    return nullptr;
  }
  t_opening = &back;
  Display* display = XOpenDisplay(name);
  t_opening = nullptr;
  return display;
}

}  // namespace

Display* OpenDisplay(const char* name) {
  InstallErrorHandler();
  // Again each time: Qt's xcb plug-in puts its own handler back when it starts.
  XSetIOErrorHandler(&ReportConnectionLoss);
  bool lost = false;
  Display* display = OpenOrLose(name, lost);
  if (lost) {
    const char* shown = name ? name : std::getenv("DISPLAY");
    const std::string text = shown ? shown : "";
    KVLOGW("PLATFORM", "X connection {} lost while it opened", text);
    NotifyLost(text);
  }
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
  // A lost connection is left open and kept: XCloseDisplay runs the
  // extensions' close hooks, and after a loss inside an extension's first
  // call (libXext's display list) they free again what was freed already.
  if (ConnectionLost(display)) return;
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

void SetUnownedDisplayLostHandler(UnownedDisplayLostHandler handler) {
  {
    auto& loss = x11::UnownedLossHandler();
    std::lock_guard<std::mutex> lock(loss.mutex);
    loss.handler = std::move(handler);
  }
  // Also for a connection opened before the back ends open theirs; Qt's
  // xcb plug-in puts its own handler in place once its connection is up.
  // (Only this one: the error handler is put in with the first connection of
  // the back ends, after Qt's, which sets its own.)
  XSetIOErrorHandler(&x11::ReportConnectionLoss);
}

bool DisplayLostHandlerReplaced() {
  // Xlib has no query: put ours in and the other one back.
  const XIOErrorHandler current = XSetIOErrorHandler(&x11::ReportConnectionLoss);
  if (current == &x11::ReportConnectionLoss) return false;
  XSetIOErrorHandler(current);
  return true;
}

}  // namespace platform
