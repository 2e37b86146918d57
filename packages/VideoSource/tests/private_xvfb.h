// The binary's private Xvfb (x11rig): one registration per binary, whichever
// of its files include this.
#pragma once

#include "x11rig/xvfb_environment.h"

namespace videosource_test {

inline auto* const kXvfb = x11rig::SharedXvfb();

}  // namespace videosource_test
