// The x11 binary's one private Xvfb, for the cases of every file in it.
#include <gtest/gtest.h>

#include "x11rig/xvfb_environment.h"

namespace {

auto* const kSdkXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

}  // namespace
