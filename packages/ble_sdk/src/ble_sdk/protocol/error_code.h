// What the advertiser, the observer and the discovery agent report.
#pragma once

#include <cstdint>
#include <string>

namespace ble {

enum class ErrorCode : int32_t {
  kOk = 0,
  kNoBluetoothAdapter = 1,
  kPoweredOff = 2,
  kMissingPermissions = 3,
  kNoSupported = 4,
  kUnknown = 255,
};

// "Ok", "NoBluetoothAdapter", ..., "Unknow"; "Undefined" for other values.
std::string ErrorCodeToString(ErrorCode code);

}  // namespace ble
