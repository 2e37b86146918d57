// Whether the computer has a microphone: a device of the current audio HAL
// with an input stream ('sdir' 1) that is not one of the suite's own virtual
// devices.
#pragma once

#include <string>

namespace platform {

// The UIDs of the suite's virtual audio devices, which never count as a
// microphone.
bool IsSuiteVirtualDeviceUid(const std::string& uid);

bool HasMicrophone();

}  // namespace platform
