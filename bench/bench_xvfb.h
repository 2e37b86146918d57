// Xvfb for benchmarks that capture an X display.
#pragma once

#include <cstdio>

#include "x11rig/xvfb_environment.h"

namespace benchutil {

// Starts Xvfb for the run; says so and returns false when it did not start.
inline bool StartXvfb(x11rig::XvfbEnvironment& xvfb) {
  xvfb.SetUp();
  if (x11rig::XvfbEnvironment::Instance()) return true;
  std::fprintf(stderr, "Xvfb did not start\n");
  xvfb.TearDown();
  return false;
}

}  // namespace benchutil
