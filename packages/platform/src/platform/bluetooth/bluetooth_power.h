// The power state of the computer's default Bluetooth host controller,
// simulated only (this machine's radio is not used): on, off, or no
// controller at all. The state starts on; tests set it.
#pragma once

#include <optional>

namespace platform {

enum class BluetoothPower { kOn, kOff, kNoController };

// 1 for on, 0 for off; nullopt when there is no controller.
std::optional<int> DefaultBluetoothControllerPowerState();

void SetSimulatedBluetoothPower(BluetoothPower power);
BluetoothPower SimulatedBluetoothPower();

// Sets the simulated state while it lives and puts the previous one back.
class ScopedBluetoothPower {
 public:
  explicit ScopedBluetoothPower(BluetoothPower power) : previous_(SimulatedBluetoothPower()) {
    SetSimulatedBluetoothPower(power);
  }
  ~ScopedBluetoothPower() { SetSimulatedBluetoothPower(previous_); }
  ScopedBluetoothPower(const ScopedBluetoothPower&) = delete;
  ScopedBluetoothPower& operator=(const ScopedBluetoothPower&) = delete;

 private:
  BluetoothPower previous_;
};

}  // namespace platform
