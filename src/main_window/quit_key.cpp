#include "main_window/quit_key.h"

#include <QKeyEvent>
#include <QX11Info>

// Last: Xlib defines words such as None and Bool.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

constexpr quint32 kUsQKeyCode = 24;  // <AD01>

// Whether the active group of the X keyboard types a Latin q on any key
// unshifted; false off X11, where nothing more is known.
bool LayoutHasLatinQ() {
  if (!QX11Info::isPlatformX11()) return false;
  Display* display = QX11Info::display();
  if (!display) return false;
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return true;
  // Read afresh: Qt reads the X events, so Xlib's own copy of the map never
  // hears of a new layout.
  XkbDescPtr map = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (!map) return true;
  bool found = false;
  for (int code = map->min_key_code; code <= map->max_key_code && !found; ++code) {
    const int groups = XkbKeyNumGroups(map, code);
    if (groups == 0) continue;
    const int group = state.group < groups ? state.group : 0;
    found = XkbKeySymEntry(map, code, 0, group) == XK_q;
  }
  XkbFreeKeyboard(map, 0, True);
  return found;
}

}  // namespace

bool IsQuitKey(const QKeyEvent& key) {
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  if (key.key() == Qt::Key_Q) return true;
  if (key.nativeScanCode() != kUsQKeyCode) return false;
  // A Latin layout with Q elsewhere (AZERTY, Dvorak) keeps that key's own meaning.
  const bool latin_letter = key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z;
  return !latin_letter && !LayoutHasLatinQ();
}
