// Xlib stays out of the files that include Qt (its macros clash).
#include "setup/window_classes.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace setuptest {

namespace {

// The top-level windows of the display whose _NET_WM_PID is the process.
std::vector<Window> WindowsOf(Display* display, pid_t pid) {
  std::vector<Window> windows;
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (pid_atom == None || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return windows;
  }
  for (unsigned int i = 0; i < count; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ours = XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                                         &items, &after, &data) == Success &&
                      data != nullptr && format == 32 && items == 1 &&
                      pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data != nullptr) XFree(data);
    if (ours) windows.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return windows;
}

}  // namespace

// The WM_CLASS classes of the display's top-level windows whose
// _NET_WM_PID is the process.
std::set<std::string> WindowClassesOf(const std::string& display_name, pid_t pid) {
  std::set<std::string> classes;
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return classes;
  for (Window w : WindowsOf(display, pid)) {
    XClassHint hint{};
    if (XGetClassHint(display, w, &hint)) {
      if (hint.res_class != nullptr) classes.insert(hint.res_class);
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
  }
  XCloseDisplay(display);
  return classes;
}

std::map<unsigned long, std::vector<std::pair<unsigned long, unsigned long>>> WindowIconSizesOf(
    const std::string& display_name, pid_t pid) {
  std::map<unsigned long, std::vector<std::pair<unsigned long, unsigned long>>> sizes;
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return sizes;
  const Atom icon_atom = XInternAtom(display, "_NET_WM_ICON", False);
  for (Window w : WindowsOf(display, pid)) {
    auto& list = sizes[w];
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Up to 4 MB of pictures.
    if (XGetWindowProperty(display, w, icon_atom, 0, 1L << 20, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && format == 32) {
      // Format 32 comes as longs: width, height, then width x height pixels.
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long at = 0; at + 2 <= items;) {
        const unsigned long width = values[at], height = values[at + 1];
        if (width == 0 || height == 0 || at + 2 + width * height > items) break;
        list.emplace_back(width, height);
        at += 2 + width * height;
      }
    }
    if (data != nullptr) XFree(data);
  }
  XCloseDisplay(display);
  return sizes;
}

}  // namespace setuptest
