#include "x11rig/test_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/error_trap.h"

namespace x11rig {

namespace {
constexpr long kNormalState = 1;
constexpr long kIconicState = 3;
}  // namespace

TestClient::TestClient() {
  platform::x11::InstallErrorHandler();
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    std::fprintf(stderr, "TestClient: cannot open DISPLAY\n");
    std::abort();
  }
  root_ = DefaultRootWindow(display_);
}

TestClient::~TestClient() { XCloseDisplay(display_); }

Window TestClient::MakeWindow(const WindowSpec& spec) {
  Window w;
  if (spec.input_only) {
    XSetWindowAttributes attrs{};
    w = XCreateWindow(display_, root_, spec.x, spec.y, spec.width, spec.height, 0, 0, InputOnly, CopyFromParent, 0,
                      &attrs);
  } else {
    w = XCreateSimpleWindow(display_, root_, spec.x, spec.y, spec.width, spec.height, 0, 0, spec.fill);
  }
  if (!spec.title.empty() || !spec.utf8_title) {
    XChangeProperty(display_, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(spec.title.data()), static_cast<int>(spec.title.size()));
  }
  if (spec.utf8_title && !spec.title.empty()) {
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(spec.title.data()), static_cast<int>(spec.title.size()));
  }
  if (spec.pid != 0) {
    long pid = spec.pid;
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
  }
  if (!spec.wm_instance.empty() || !spec.wm_class.empty()) {
    std::string value = spec.wm_instance + '\0' + spec.wm_class + '\0';
    XChangeProperty(display_, w, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
  }
  std::vector<long> icon;
  if (!spec.raw_icon.empty()) {
    icon.assign(spec.raw_icon.begin(), spec.raw_icon.end());
  } else {
    for (const auto& i : spec.icons) {
      icon.push_back(i.width);
      icon.push_back(i.height);
      if (!i.argb.empty()) {
        icon.insert(icon.end(), i.argb.begin(), i.argb.end());
      } else {
        icon.insert(icon.end(), static_cast<size_t>(i.width) * i.height, static_cast<long>(i.fill));
      }
    }
  }
  if (!icon.empty()) {
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(icon.data()), static_cast<int>(icon.size()));
  }
  if (spec.desktop) {
    long type = static_cast<long>(XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DESKTOP", False));
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
  }
  stack_.push_back(w);
  if (spec.map) Map(w);
  UpdateStacking();
  Sync();
  return w;
}

void TestClient::Map(Window w) {
  long state[2] = {kNormalState, 0};
  Atom wm_state = XInternAtom(display_, "WM_STATE", False);
  XChangeProperty(display_, w, wm_state, wm_state, 32, PropModeReplace, reinterpret_cast<unsigned char*>(state), 2);
  XMapWindow(display_, w);
  Sync();
}

void TestClient::Iconify(Window w) {
  long state[2] = {kIconicState, 0};
  Atom wm_state = XInternAtom(display_, "WM_STATE", False);
  XChangeProperty(display_, w, wm_state, wm_state, 32, PropModeReplace, reinterpret_cast<unsigned char*>(state), 2);
  XUnmapWindow(display_, w);
  Sync();
}

void TestClient::Unmap(Window w) {
  XUnmapWindow(display_, w);
  Sync();
}

void TestClient::Retitle(Window w, const std::string& title) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  XChangeProperty(display_, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, static_cast<int>(title.size()));
  XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False),
                  XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace, bytes,
                  static_cast<int>(title.size()));
  Sync();
}

void TestClient::Raise(Window w) {
  XRaiseWindow(display_, w);
  auto it = std::find(stack_.begin(), stack_.end(), w);
  if (it != stack_.end()) {
    stack_.erase(it);
    stack_.push_back(w);
  }
  UpdateStacking();
  Sync();
}

void TestClient::Move(Window w, int x, int y) {
  XMoveWindow(display_, w, x, y);
  Sync();
}

void TestClient::Resize(Window w, unsigned width, unsigned height) {
  XResizeWindow(display_, w, width, height);
  Sync();
}

void TestClient::Repaint(Window w, uint32_t rgb) {
  Fill(w, rgb);
  Sync();
}

void TestClient::Destroy(Window w) {
  XDestroyWindow(display_, w);
  stack_.erase(std::remove(stack_.begin(), stack_.end(), w), stack_.end());
  UpdateStacking();
  Sync();
}

void TestClient::SetActive(Window w) {
  long value = static_cast<long>(w);
  XChangeProperty(display_, root_, XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
  Sync();
}

void TestClient::SetOpacity(Window w, uint32_t opacity) {
  long value = static_cast<long>(opacity);
  XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_WINDOW_OPACITY", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
  Sync();
}

void TestClient::PublishStacking(bool on) {
  publish_stacking_ = on;
  if (!on) XDeleteProperty(display_, root_, XInternAtom(display_, "_NET_CLIENT_LIST_STACKING", False));
  UpdateStacking();
  Sync();
}

void TestClient::SetMonitor(const std::string& name, int x, int y, int width, int height, bool primary,
                            bool claims_output) {
  // The server refuses to overwrite a monitor in place: delete it first.
  DeleteMonitor(name);
  RROutput output = None;
  if (claims_output) {
    XRRScreenResources* res = XRRGetScreenResources(display_, root_);
    if (res && res->noutput > 0) output = res->outputs[0];
    if (res) XRRFreeScreenResources(res);
  }
  XRRMonitorInfo info{};
  info.name = XInternAtom(display_, name.c_str(), False);
  info.primary = primary;
  info.x = x;
  info.y = y;
  info.width = width;
  info.height = height;
  info.mwidth = width * 254 / 960;  // 96 dpi
  info.mheight = height * 254 / 960;
  if (output != None) {
    info.noutput = 1;
    info.outputs = &output;
  }
  XRRSetMonitor(display_, root_, &info);
  Sync();
}

void TestClient::DeleteClientMonitors() {
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display_, root_, False, &count);
  std::vector<Atom> names;
  for (int i = 0; i < count; ++i) {
    if (!monitors[i].automatic) names.push_back(monitors[i].name);
  }
  if (monitors) XRRFreeMonitors(monitors);
  for (Atom name : names) XRRDeleteMonitor(display_, root_, name);
  Sync();
}

bool TestClient::SetOutputSize(int width, int height) {
  platform::x11::ErrorTrap trap(display_);
  XRRScreenResources* res = XRRGetScreenResources(display_, root_);
  if (!res || res->noutput < 1 || res->ncrtc < 1) {
    if (res) XRRFreeScreenResources(res);
    return false;
  }
  RROutput output = res->outputs[0];
  RRCrtc crtc = res->crtcs[0];
  RRMode mode = None;
  for (int i = 0; i < res->nmode; ++i) {
    if (static_cast<int>(res->modes[i].width) == width && static_cast<int>(res->modes[i].height) == height) {
      mode = res->modes[i].id;
    }
  }
  if (mode == None) {
    std::string name = std::to_string(width) + "x" + std::to_string(height);
    XRRModeInfo info{};
    info.width = width;
    info.height = height;
    info.hTotal = width;
    info.vTotal = height;
    info.dotClock = 60ul * width * height;
    info.name = name.data();
    info.nameLength = static_cast<unsigned>(name.size());
    mode = XRRCreateMode(display_, root_, &info);
  }
  // An error for a mode the output already has changes nothing.
  XRRAddOutputMode(display_, output, mode);
  trap.Sync();
  XRRCrtcInfo* crtc_info = XRRGetCrtcInfo(display_, res, crtc);
  const Rotation rotation = crtc_info ? crtc_info->rotation : RR_Rotate_0;
  if (crtc_info) XRRFreeCrtcInfo(crtc_info);
  const Status status = XRRSetCrtcConfig(display_, res, crtc, CurrentTime, 0, 0, mode, rotation, &output, 1);
  XRRFreeScreenResources(res);
  return trap.Sync() == 0 && status == RRSetConfigSuccess;
}

void TestClient::DeleteMonitor(const std::string& name) {
  platform::x11::ErrorTrap trap(display_);
  XRRDeleteMonitor(display_, root_, XInternAtom(display_, name.c_str(), False));
  trap.Sync();
}

void TestClient::SetWorkArea(int x, int y, int width, int height) {
  long area[4] = {x, y, width, height};
  XChangeProperty(display_, root_, XInternAtom(display_, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(area), 4);
  Sync();
}

void TestClient::MovePointer(int x, int y) {
  XWarpPointer(display_, None, root_, 0, 0, 0, 0, x, y);
  Sync();
}

void TestClient::FakeMotion(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  Sync();
}

void TestClient::FakeClick(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  Sync();
}

void TestClient::FakeButton(bool down, unsigned button) {
  XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
  Sync();
}

void TestClient::FakeKeys(const std::vector<unsigned>& keycodes) {
  for (unsigned code : keycodes) XTestFakeKeyEvent(display_, code, True, CurrentTime);
  for (auto it = keycodes.rbegin(); it != keycodes.rend(); ++it) XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  Sync();
}

bool TestClient::Viewable(Window w) {
  XWindowAttributes attributes{};
  platform::x11::ErrorTrap trap(display_);
  if (!XGetWindowAttributes(display_, w, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

void TestClient::SetRootCursor(unsigned shape) {
  Cursor cursor = XCreateFontCursor(display_, shape);
  XDefineCursor(display_, root_, cursor);
  XFreeCursor(display_, cursor);
  Sync();
}

void TestClient::Sync() {
  platform::x11::ErrorTrap trap(display_);
  XSync(display_, False);
}

void TestClient::Fill(Window w, uint32_t rgb) {
  platform::x11::ErrorTrap trap(display_);
  XSetWindowBackground(display_, w, rgb);
  XClearWindow(display_, w);
}

void TestClient::UpdateStacking() {
  if (!publish_stacking_) return;
  std::vector<long> list(stack_.begin(), stack_.end());
  XChangeProperty(display_, root_, XInternAtom(display_, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
}

}  // namespace x11rig
