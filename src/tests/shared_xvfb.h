// The binary's one private Xvfb, registered by the first of its files that
// asks for it: files sharing a binary each ask, with the same screen size.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "x11rig/xvfb_environment.h"

namespace apptest {

inline x11rig::XvfbEnvironment* SharedXvfb(int screen_width = 3840, int screen_height = 1080) {
  static const std::pair<int, int> size{screen_width, screen_height};
  static auto* const env = static_cast<x11rig::XvfbEnvironment*>(
      ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment(screen_width, screen_height)));
  if (size != std::make_pair(screen_width, screen_height)) {
    std::fprintf(stderr, "one binary asks for Xvfb screens of two sizes\n");
    std::abort();
  }
  return env;
}

}  // namespace apptest
