// Back ends for the whole process, chosen before anything is built: the
// simulated HID link and the recording pointer. Once per binary, whichever
// of its files include this.
#pragma once

#include <cstdlib>

namespace dongletest {

inline const bool kSimulatedBackends = [] {
  setenv("PLATFORM_USE_SIMULATED_HID", "1", 1);
  setenv("PLATFORM_USE_RECORDING_POINTER", "1", 1);
  return true;
}();

}  // namespace dongletest
