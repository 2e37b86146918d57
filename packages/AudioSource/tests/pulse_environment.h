// The binary's private PulseAudio daemon: one registration per binary,
// whichever of its files include this.
#pragma once

#include <gtest/gtest.h>

#include "pulse_daemon/pulse_daemon.h"

namespace audiosource_test {

inline auto* const kPulse = ::testing::AddGlobalTestEnvironment(new pulsetest::PulseDaemonEnvironment);

}  // namespace audiosource_test
