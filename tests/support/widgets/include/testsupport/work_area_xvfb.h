// x11rig's Xvfb at 1440 x 900 with one primary RandR monitor "KV-LEFT" that
// covers it and holds the output, and a desktop work area (0, 25, 1440, 875)
// on the root: a menu bar of 25 pixels. Register it at static
// initialisation; widget_test_support's main makes the QApplication after it.
#pragma once

#include "x11rig/xvfb_environment.h"

namespace testsupport {

constexpr int kWorkAreaScreenWidth = 1440;
constexpr int kWorkAreaScreenHeight = 900;
constexpr int kWorkAreaTop = 25;

class WorkAreaXvfb : public x11rig::XvfbEnvironment {
 public:
  WorkAreaXvfb() : x11rig::XvfbEnvironment(kWorkAreaScreenWidth, kWorkAreaScreenHeight) {}
  void SetUp() override;
};

// The binary's one WorkAreaXvfb, registered as a global environment on the
// first call: test files that each need the server share it.
WorkAreaXvfb* SharedWorkAreaXvfb();

}  // namespace testsupport
