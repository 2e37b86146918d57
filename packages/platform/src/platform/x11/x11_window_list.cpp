// Top-level client windows of the X server. Every request that names a window
// of another program runs under an error trap: such a window may vanish at any
// moment, and then it simply counts as gone. Once the server has gone the
// connection gets no more requests and there are no windows.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>

#include "kvlog/log_fmt.h"
#include "platform/net_wm_icon.h"
#include "platform/window_list.h"
#include "platform/x11/error_trap.h"

namespace platform {

namespace {

constexpr long kIconsMaxWords = 4 * 1024 * 1024;  // 16 MiB of ARGB is plenty
constexpr long kWmStateIconic = 3;

class X11WindowList : public WindowList {
 public:
  explicit X11WindowList(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    stacking_ = XInternAtom(display_, "_NET_CLIENT_LIST_STACKING", False);
    window_type_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    type_desktop_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    net_wm_name_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8_string_ = XInternAtom(display_, "UTF8_STRING", False);
    net_wm_pid_ = XInternAtom(display_, "_NET_WM_PID", False);
    wm_state_ = XInternAtom(display_, "WM_STATE", False);
    net_wm_icon_ = XInternAtom(display_, "_NET_WM_ICON", False);
    net_active_window_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    net_wm_window_opacity_ = XInternAtom(display_, "_NET_WM_WINDOW_OPACITY", False);
    // Creation events of top-level windows number the windows that reuse an id.
    x11::ErrorTrap trap(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
  }
  ~X11WindowList() override { x11::CloseDisplay(display_); }

  std::vector<WindowInfo> Windows() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Lost()) return {};
    DrainEvents();
    std::vector<WindowInfo> out;
    for (Window w : TopLevels()) {
      if (Lost()) return {};
      if (IsDesktop(w)) continue;
      if (auto info = DescribeLocked(w)) out.push_back(std::move(*info));
    }
    return out;
  }

  // Under a server grab, so no other client maps, unmaps or changes a window
  // between the requests of the pass.
  std::vector<WindowInfo> OnScreenWindows() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Lost()) return {};
    XGrabServer(display_);
    DrainEvents();
    std::vector<WindowInfo> out;
    for (Window w : TopLevels()) {
      if (Lost()) return {};
      if (IsDesktop(w) || !IsListedLocked(w)) continue;
      if (auto info = DescribeLocked(w)) out.push_back(std::move(*info));
    }
    if (Lost()) return {};
    XUngrabServer(display_);
    XFlush(display_);
    return out;
  }

  std::optional<WindowInfo> Describe(uint32_t number) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Lost()) return std::nullopt;
    DrainEvents();
    return DescribeLocked(number);
  }

  bool IsListed(uint32_t number) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Lost()) return false;
    return IsListedLocked(number);
  }

  bool CanCaptureImage(uint32_t number) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Lost()) return false;
    XWindowAttributes attrs;
    if (!Attributes(number, attrs) || attrs.c_class == InputOnly || attrs.map_state != IsViewable) return false;
    if (Lost()) return false;
    x11::ErrorTrap trap(display_);
    XImage* image = XGetImage(display_, number, 0, 0, 1, 1, AllPlanes, ZPixmap);
    int error = trap.Sync();
    if (image) XDestroyImage(image);
    return image && error == 0;
  }

  std::optional<IconBitmap> Icon(uint32_t number) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Lost()) return std::nullopt;
    std::vector<long> words;
    if (!Property32(number, net_wm_icon_, XA_CARDINAL, kIconsMaxWords, words)) return std::nullopt;
    std::vector<uint32_t> w32(words.size());
    for (size_t i = 0; i < words.size(); ++i) w32[i] = static_cast<uint32_t>(words[i]);
    return ParseNetWmIcon(w32.data(), w32.size());
  }

  std::optional<uint32_t> ActiveWindow() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Lost()) return std::nullopt;
    std::vector<long> words;
    if (!Property32(root_, net_active_window_, XA_WINDOW, 1, words) || words.empty() || words[0] == 0) {
      return std::nullopt;
    }
    return static_cast<uint32_t>(words[0]);
  }

 private:
  bool Lost() const { return x11::ConnectionLost(display_); }

  bool IsListedLocked(Window number) {
    XWindowAttributes attrs;
    if (!Attributes(number, attrs) || attrs.map_state != IsViewable) return false;
    std::vector<long> state;
    if (Property32(number, wm_state_, wm_state_, 2, state) && !state.empty() && state[0] == kWmStateIconic) {
      return false;
    }
    return true;
  }

  void DrainEvents() {
    while (!Lost() && XPending(display_) > 0 && !Lost()) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == CreateNotify) {
        instances_[event.xcreatewindow.window] = ++last_instance_;
      } else if (event.type == DestroyNotify) {
        instances_.erase(event.xdestroywindow.window);
      }
    }
  }

  bool Attributes(Window w, XWindowAttributes& attrs) {
    if (Lost()) return false;
    x11::ErrorTrap trap(display_);
    Status ok = XGetWindowAttributes(display_, w, &attrs);
    return trap.Sync() == 0 && ok;
  }

  // Raw bytes of a property of any format; false when absent or on error.
  bool Property(Window w, Atom name, Atom type, long max_words, int& format, std::vector<unsigned char>& bytes,
                unsigned long& items) {
    if (Lost()) return false;
    x11::ErrorTrap trap(display_);
    Atom actual_type = None;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int rc = XGetWindowProperty(display_, w, name, 0, max_words, False, type, &actual_type, &format, &items, &after,
                                &data);
    int error = trap.Sync();
    if (rc != Success || error != 0 || actual_type == None || !data) {
      if (data) XFree(data);
      return false;
    }
    size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    bytes.assign(data, data + items * unit);
    XFree(data);
    return true;
  }

  bool Property32(Window w, Atom name, Atom type, long max_words, std::vector<long>& out) {
    int format = 0;
    unsigned long items = 0;
    std::vector<unsigned char> bytes;
    if (!Property(w, name, type, max_words, format, bytes, items) || format != 32) return false;
    out.resize(items);
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<unsigned char*>(out.data()));
    return true;
  }

  bool Text(Window w, Atom name, Atom type, std::string& out) {
    int format = 0;
    unsigned long items = 0;
    std::vector<unsigned char> bytes;
    if (!Property(w, name, type, 64 * 1024, format, bytes, items) || format != 8) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
  }

  bool IsDesktop(Window w) {
    std::vector<long> types;
    if (!Property32(w, window_type_, XA_ATOM, 64, types)) return false;
    return std::find(types.begin(), types.end(), static_cast<long>(type_desktop_)) != types.end();
  }

  bool HasWmState(Window w) {
    std::vector<long> state;
    return Property32(w, wm_state_, wm_state_, 2, state);
  }

  std::vector<Window> Children(Window w) {
    if (Lost()) return {};
    x11::ErrorTrap trap(display_);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Status ok = XQueryTree(display_, w, &root, &parent, &children, &count);
    int error = trap.Sync();
    std::vector<Window> out;
    if (ok && error == 0 && children) out.assign(children, children + count);
    if (children) XFree(children);
    return out;  // bottom to top
  }

  // The client window of a root child: itself when it carries WM_STATE, else
  // the first descendant that does (a window manager's frame), else itself
  // unless it is an override-redirect popup.
  std::optional<Window> ClientOf(Window w) {
    if (HasWmState(w)) return w;
    for (Window c : Children(w)) {
      if (HasWmState(c)) return c;
      for (Window g : Children(c)) {
        if (HasWmState(g)) return g;
      }
    }
    XWindowAttributes attrs;
    if (!Attributes(w, attrs) || attrs.override_redirect) return std::nullopt;
    return w;
  }

  std::vector<Window> TopLevels() {
    std::vector<long> stacked;
    std::vector<Window> out;
    if (Property32(root_, stacking_, XA_WINDOW, 64 * 1024, stacked)) {
      for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) out.push_back(static_cast<Window>(*it));
      return out;
    }
    std::vector<Window> children = Children(root_);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (auto client = ClientOf(*it)) out.push_back(*client);
    }
    return out;
  }

  std::optional<WindowInfo> DescribeLocked(Window w) {
    XWindowAttributes attrs;
    if (!Attributes(w, attrs) || Lost()) return std::nullopt;
    WindowInfo info;
    info.number = static_cast<uint32_t>(w);
    auto instance = instances_.find(w);
    if (instance != instances_.end()) info.instance = instance->second;
    {
      x11::ErrorTrap trap(display_);
      int x = 0;
      int y = 0;
      Window child = 0;
      Bool ok = XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child);
      if (trap.Sync() != 0 || !ok || Lost()) return std::nullopt;
      info.x = x;
      info.y = y;
    }
    info.width = static_cast<uint32_t>(attrs.width);
    info.height = static_cast<uint32_t>(attrs.height);
    if (!Text(w, net_wm_name_, utf8_string_, info.title) || info.title.empty()) {
      info.title.clear();
      Text(w, XA_WM_NAME, AnyPropertyType, info.title);
    }
    std::string wm_class;
    if (Text(w, XA_WM_CLASS, XA_STRING, wm_class)) {
      // "instance\0class\0"
      size_t nul = wm_class.find('\0');
      info.bundle_id = wm_class.substr(0, nul);
      if (nul != std::string::npos) {
        std::string rest = wm_class.substr(nul + 1);
        info.owner_name = rest.substr(0, rest.find('\0'));
      }
    }
    // Compositors read the opacity as a fraction of 0xffffffff; absent means opaque.
    std::vector<long> opacity;
    if (Property32(w, net_wm_window_opacity_, XA_CARDINAL, 1, opacity) && !opacity.empty()) {
      info.alpha = static_cast<double>(static_cast<uint32_t>(opacity[0])) / 4294967295.0;
    }
    std::vector<long> pid;
    if (Property32(w, net_wm_pid_, XA_CARDINAL, 1, pid) && !pid.empty()) info.pid = static_cast<uint32_t>(pid[0]);
    if (Lost()) return std::nullopt;
    if (info.owner_name.empty() && info.pid != 0) info.owner_name = ProcessName(info.pid);
    return info;
  }

  static std::string ProcessName(uint32_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
  }

  std::mutex mutex_;
  Display* display_;
  Window root_;
  Atom stacking_;
  Atom window_type_;
  Atom type_desktop_;
  Atom net_wm_name_;
  Atom utf8_string_;
  Atom net_wm_pid_;
  Atom wm_state_;
  Atom net_wm_icon_;
  Atom net_active_window_;
  Atom net_wm_window_opacity_;
  std::map<Window, uint64_t> instances_;
  uint64_t last_instance_ = 0;
};

}  // namespace

std::shared_ptr<WindowList> MakeX11WindowList() {
  x11::InstallErrorHandler();
  Display* display = x11::OpenDisplay(nullptr);
  if (!display) {
    KVLOGW("PLATFORM", "no X server at DISPLAY, window list unavailable");
    return nullptr;
  }
  return std::make_shared<X11WindowList>(display);
}

}  // namespace platform
