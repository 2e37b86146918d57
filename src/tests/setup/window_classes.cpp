// Xlib stays out of the files that include Qt (its macros clash).
#include "setup/window_classes.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace setuptest {

// The WM_CLASS classes of the display's top-level windows whose
// _NET_WM_PID is the process.
std::set<std::string> WindowClassesOf(const std::string& display_name, pid_t pid) {
  std::set<std::string> classes;
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return classes;
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (pid_atom != None && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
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
      XClassHint hint{};
      if (ours && XGetClassHint(display, children[i], &hint)) {
        if (hint.res_class != nullptr) classes.insert(hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
      }
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(display);
  return classes;
}

}  // namespace setuptest
