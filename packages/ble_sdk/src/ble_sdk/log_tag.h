// The log tag of the BLE package.
#pragma once

namespace ble {
inline constexpr char kLogTag[] = "BLE_SDK";
}  // namespace ble
