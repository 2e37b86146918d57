// The error a Bluetooth manager state other than powered on stands for.
#pragma once

#include "ble_sdk/protocol/error_code.h"
#include "platform/bluetooth/ble_radio.h"

namespace ble {

inline ErrorCode ManagerStateToError(platform::ble::ManagerState state) {
  switch (state) {
    case platform::ble::ManagerState::kResetting:
      return ErrorCode::kNoBluetoothAdapter;
    case platform::ble::ManagerState::kUnsupported:
      return ErrorCode::kNoSupported;
    case platform::ble::ManagerState::kUnauthorized:
      return ErrorCode::kMissingPermissions;
    case platform::ble::ManagerState::kPoweredOff:
      return ErrorCode::kPoweredOff;
    default:
      return ErrorCode::kUnknown;
  }
}

}  // namespace ble
