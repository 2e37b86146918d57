// The binary runs without an X server: an inherited DISPLAY is never used.
// One registration per binary, whichever of its files include this.
#pragma once

#include <gtest/gtest.h>

#include "x11rig/xvfb_environment.h"

namespace videosource_test {

inline auto* const kNoDisplay = ::testing::AddGlobalTestEnvironment(new x11rig::NoDisplayEnvironment);

}  // namespace videosource_test
