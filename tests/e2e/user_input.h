// A user's hands on the X server, through XTest: the pointer moved to a
// point and clicked, keys pressed, text typed with the shift key where the
// keymap needs it.
#pragma once

#include <string>

typedef struct _XDisplay Display;

namespace e2e {

class UserInput {
 public:
  explicit UserInput(Display* display) : display_(display) {}

  // Gives the input focus to the top-level window at the point, as a
  // click-to-focus window manager does (Xvfb runs none).
  void FocusWindowAt(int x, int y);
  void MoveTo(int x, int y);
  void Click(int x, int y);
  void DoubleClick(int x, int y);
  // A keysym pressed and released (XK_Return, XK_Next, ...).
  void Key(unsigned long keysym);
  void Type(const std::string& text);

 private:
  void Button();
  Display* display_;
};

}  // namespace e2e
