#include "user_input.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace e2e {

void UserInput::FocusWindowAt(int x, int y) {
  // The topmost mapped, drawable top-level window holding the point.
  const Window root = DefaultRootWindow(display_);
  Window root_return = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window target = 0;
  if (XQueryTree(display_, root, &root_return, &parent, &children, &count)) {
    for (unsigned i = count; i-- > 0 && target == 0;) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display_, children[i], &a)) continue;
      if (a.map_state != IsViewable || a.c_class != InputOutput) continue;
      if (x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height) target = children[i];
    }
    if (children) XFree(children);
  }
  if (target != 0) {
    XRaiseWindow(display_, target);
    XSetInputFocus(display_, target, RevertToParent, CurrentTime);
  }
  XSync(display_, False);
}

void UserInput::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

void UserInput::Button() {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
}

void UserInput::Click(int x, int y) {
  MoveTo(x, y);
  Button();
  XSync(display_, False);
}

void UserInput::DoubleClick(int x, int y) {
  MoveTo(x, y);
  Button();
  Button();
  XSync(display_, False);
}

void UserInput::Key(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display_, KeySym(keysym));
  if (code == 0) return;
  // Shift where the key gives the symbol only in its second column.
  const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != KeySym(keysym) &&
                     XkbKeycodeToKeysym(display_, code, 0, 1) == KeySym(keysym);
  const KeyCode shift_code = XKeysymToKeycode(display_, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(display_, shift_code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shift_code, False, CurrentTime);
  XSync(display_, False);
}

void UserInput::Type(const std::string& text) {
  // Latin-1 characters are their own keysyms.
  for (unsigned char c : text) Key(c);
}

}  // namespace e2e
