// The binary's private Xvfb (x11rig): one registration per binary, whichever
// of its files include this.
#pragma once

#include <gtest/gtest.h>

#include "x11rig/xvfb_environment.h"

namespace videosource_test {

inline auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

}  // namespace videosource_test
