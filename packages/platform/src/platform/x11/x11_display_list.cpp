// RandR 1.5 monitors as displays: the id is the monitor's name atom, the main
// display the primary monitor (else the first), one pixel per point. The
// information record takes the vendor from the first output's EDID (0 when
// there is none). A watcher thread on a connection of its own turns RandR
// notifications into reconfiguration calls. The main display is kept and read
// again only after the server sent a change on the list's own connection.
// Once the server has gone, neither connection gets another request: the
// lists answer "no display" and the watcher ends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "kvlog/log_fmt.h"
#include "platform/display_list.h"
#include "platform/log_tag.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/virtual_monitors.h"

namespace platform {

namespace {


// Vendor (bytes 8 and 9, big-endian) and the monitor-name descriptor.
DisplayInformation ParseEdid(const unsigned char* edid, unsigned long size) {
  DisplayInformation info;
  if (size >= 10) info.vendor_id = (uint32_t(edid[8]) << 8) | edid[9];
  if (size >= 128) {
    for (unsigned long off = 54; off + 18 <= 126; off += 18) {
      const unsigned char* d = edid + off;
      if (d[0] != 0 || d[1] != 0 || d[2] != 0 || d[3] != 0xFC) continue;
      std::string name;
      for (int i = 5; i < 18 && d[i] != 0x0A; ++i) name.push_back(static_cast<char>(d[i]));
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (!name.empty()) info.product_names["en_US"] = name;
      break;
    }
  }
  return info;
}

DisplayInformation ReadInformation(Display* display, const XRRMonitorInfo& m) {
  if (m.noutput <= 0 || !m.outputs) return {};
  Atom edid = XInternAtom(display, RR_PROPERTY_RANDR_EDID, True);
  if (edid == None) return {};
  x11::ErrorTrap trap(display);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  int rc = XRRGetOutputProperty(display, m.outputs[0], edid, 0, 64, False, False, AnyPropertyType, &type, &format,
                                &items, &after, &data);
  DisplayInformation info;
  if (trap.Sync() == 0 && rc == Success && data && format == 8) info = ParseEdid(data, items);
  if (data) XFree(data);
  return info;
}

// Without information the EDID reads (a round trip per output) are skipped.
void ReadMonitors(Display* display, std::vector<DisplayInfo>& out, uint32_t& main, bool with_information) {
  if (x11::ConnectionLost(display)) return;
  x11::ErrorTrap trap(display);
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (trap.Sync() != 0 || !monitors) {
    if (monitors) XRRFreeMonitors(monitors);
    return;
  }
  for (int i = 0; i < count && !x11::ConnectionLost(display); ++i) {
    const XRRMonitorInfo& m = monitors[i];
    DisplayInfo d;
    d.id = static_cast<uint32_t>(m.name);
    if (char* name = XGetAtomName(display, m.name)) {
      d.name = name;
      XFree(name);
    }
    d.x = m.x;
    d.y = m.y;
    d.width = m.width;
    d.height = m.height;
    d.scale = 1.0;
    if (with_information) {
      auto virtual_information = x11::VirtualMonitorInformation(d.id);
      d.information = virtual_information ? *virtual_information : ReadInformation(display, m);
    }
    if (m.primary && main == 0) main = d.id;
    out.push_back(d);
  }
  XRRFreeMonitors(monitors);
  if (x11::ConnectionLost(display)) {
    out.clear();
    main = 0;
    return;
  }
  if (main == 0 && !out.empty()) main = out.front().id;
}

std::vector<uint32_t> Ids(Display* display) {
  std::vector<DisplayInfo> displays;
  uint32_t main = 0;
  ReadMonitors(display, displays, main, false);
  std::vector<uint32_t> ids;
  for (const auto& d : displays) ids.push_back(d.id);
  return ids;
}

class X11DisplayList : public DisplayList {
 public:
  X11DisplayList(Display* display, std::chrono::milliseconds rescan) : display_(display), rescan_(rescan) {}
  ~X11DisplayList() override {
    if (watcher_.joinable()) {
      stop_ = true;
      char byte = 0;
      (void)!::write(wake_[1], &byte, 1);
      watcher_.join();
    }
    if (wake_[0] >= 0) ::close(wake_[0]);
    if (wake_[1] >= 0) ::close(wake_[1]);
    x11::CloseDisplay(display_);
  }

  std::vector<DisplayInfo> Displays() override {
    std::lock_guard<std::mutex> lock(mutex_);
    DrainChanges();
    std::vector<DisplayInfo> out;
    uint32_t main = 0;
    ReadMonitors(display_, out, main, true);
    return out;
  }

  uint32_t MainDisplayId() override {
    std::lock_guard<std::mutex> lock(mutex_);
    DrainChanges();
    std::vector<DisplayInfo> out;
    uint32_t main = 0;
    ReadMonitors(display_, out, main, false);
    return main;
  }

  std::optional<DisplayInfo> MainDisplay() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) return std::nullopt;
    if (!watching_changes_) {
      // From here on each change that moves a monitor queues an event on
      // this connection: RandR events for outputs, CRTCs and the screen, the
      // root's ConfigureNotify for monitors set or deleted by clients.
      Window root = DefaultRootWindow(display_);
      XRRSelectInput(display_, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
      XSelectInput(display_, root, StructureNotifyMask);
      watching_changes_ = true;
      main_stale_ = true;
    }
    // The server queues those events while it makes the change and writes
    // them out in the same pass as its answers to the client that asked for
    // it, so a change that client has seen done is read here.
    DrainChanges();
    if (x11::ConnectionLost(display_)) return std::nullopt;
    if (main_stale_) {
      std::vector<DisplayInfo> out;
      uint32_t main = 0;
      ReadMonitors(display_, out, main, false);
      main_.reset();
      for (const auto& d : out) {
        if (d.id == main) main_ = d;
      }
      // A failed read (or no monitor) is tried again by the next call.
      main_stale_ = !main_;
    }
    return main_;
  }

 protected:
  void StartWatching() override {
    std::string name;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      name = DisplayString(display_);
    }
    Display* watch = x11::OpenDisplay(name.c_str());
    if (!watch) {
      KVLOGW(kLogTag, "cannot open a second X connection, no display reconfiguration events");
      return;
    }
    if (::pipe(wake_) != 0) {
      KVLOGW(kLogTag, "cannot make the watcher's pipe, no display reconfiguration events");
      x11::CloseDisplay(watch);
      return;
    }
    XRRSelectInput(watch, DefaultRootWindow(watch),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask |
                       RROutputPropertyNotifyMask);
    // The snapshot is taken before the first listener can miss a change.
    std::vector<uint32_t> known = Ids(watch);
    watcher_ = std::thread([this, watch, known]() mutable { Watch(watch, std::move(known)); });
  }

 private:
  void Watch(Display* watch, std::vector<uint32_t> known) {
    kvlog::v3::SetCurrentThreadName("X11DisplayWatch");
    // Each Xlib call may be the one that finds the server gone.
    auto lost = [watch] { return x11::ConnectionLost(watch); };
    pollfd fds[2] = {{ConnectionNumber(watch), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    while (!stop_ && !lost()) {
      XFlush(watch);
      if (lost()) break;
      if (XPending(watch) == 0 && !lost()) {
        fds[0].revents = fds[1].revents = 0;
        ::poll(fds, 2, static_cast<int>(rescan_.count()));
        if (stop_) break;
      }
      while (!lost() && XPending(watch) > 0 && !lost()) {
        XEvent event;
        XNextEvent(watch, &event);
        XRRUpdateConfiguration(&event);
      }
      if (lost()) break;
      std::vector<uint32_t> now = Ids(watch);
      // A read cut short by the loss is no removal.
      if (lost()) break;
      for (uint32_t id : known) {
        if (std::find(now.begin(), now.end(), id) == now.end()) NotifyReconfiguration(id, kDisplayRemoveFlag);
      }
      for (uint32_t id : now) {
        if (std::find(known.begin(), known.end(), id) == known.end()) NotifyReconfiguration(id, kDisplayAddFlag);
      }
      known = std::move(now);
    }
    if (lost()) KVLOGW(kLogTag, "display watcher stops: the X server has gone");
    x11::CloseDisplay(watch);
  }

  // Takes the events queued on the connection or readable without
  // blocking; any of them makes the kept main display stale.
  void DrainChanges() {
    while (!x11::ConnectionLost(display_) && XEventsQueued(display_, QueuedAfterReading) > 0 &&
           !x11::ConnectionLost(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      XRRUpdateConfiguration(&event);
      main_stale_ = true;
    }
  }

  std::mutex mutex_;
  Display* display_;
  bool watching_changes_ = false;
  bool main_stale_ = true;
  std::optional<DisplayInfo> main_;
  std::chrono::milliseconds rescan_;
  std::thread watcher_;
  std::atomic<bool> stop_{false};
  int wake_[2] = {-1, -1};
};

}  // namespace

std::shared_ptr<DisplayList> MakeX11DisplayList(std::chrono::milliseconds rescan) {
  x11::InstallErrorHandler();
  Display* display = x11::OpenDisplay(nullptr);
  if (!display) {
    KVLOGW(kLogTag, "no X server at DISPLAY, display list unavailable");
    return nullptr;
  }
  if (!x11::HasRandrMonitors(display)) {
    KVLOGW(kLogTag, "X server lacks RandR 1.5 monitors");
    x11::CloseDisplay(display);
    return nullptr;
  }
  if (rescan.count() <= 0) rescan = std::chrono::milliseconds(1000);
  return std::make_shared<X11DisplayList>(display, rescan);
}

}  // namespace platform
