#include "platform/bluetooth/bluetooth_power.h"

#include <atomic>

namespace platform {

namespace ble {
// Managers of the simulated radio report the new state.
void PowerStateChanged();
}  // namespace ble

namespace {
std::atomic<BluetoothPower> g_power{BluetoothPower::kOn};
}  // namespace

std::optional<int> DefaultBluetoothControllerPowerState() {
  switch (g_power.load()) {
    case BluetoothPower::kOn:
      return 1;
    case BluetoothPower::kOff:
      return 0;
    case BluetoothPower::kNoController:
      break;
  }
  return std::nullopt;
}

void SetSimulatedBluetoothPower(BluetoothPower power) {
  if (g_power.exchange(power) != power) ble::PowerStateChanged();
}

BluetoothPower SimulatedBluetoothPower() { return g_power.load(); }

}  // namespace platform
