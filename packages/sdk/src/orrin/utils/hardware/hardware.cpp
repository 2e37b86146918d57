#include "orrin/utils/hardware/hardware.h"

#include "orrin/utils/permission/system_info.h"
#include "platform/audio/microphone.h"
#include "platform/bluetooth/bluetooth_power.h"

namespace kvs::utils {

bool IsBluetoothSupported() { return true; }

bool IsBluetoothEnabled() {
  const auto state = platform::DefaultBluetoothControllerPowerState();
  return state && *state == 1;
}

bool IsMicrophoneSupported() {
  // The capture-device discovery is there from 10.15 on.
  if (!ProcessInfo::Available("10.15")) return false;
  return platform::HasMicrophone();
}

bool IsMicrophoneEnabled() { return true; }

}  // namespace kvs::utils
