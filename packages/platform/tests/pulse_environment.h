// The binary's private PulseAudio daemon, registered once whichever of its
// files include this. A child run of the binary (kDriverChildVariable set)
// talks to its parent's daemon and starts none of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "pulse_daemon/pulse_daemon.h"

namespace platformtest {

inline constexpr const char* kDriverChildVariable = "KV_DRIVER_CHILD";

inline auto* const kPulse = std::getenv(kDriverChildVariable)
                                ? nullptr
                                : ::testing::AddGlobalTestEnvironment(new pulsetest::PulseDaemonEnvironment);

}  // namespace platformtest
