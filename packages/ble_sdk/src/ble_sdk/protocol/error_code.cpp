#include "ble_sdk/protocol/error_code.h"

namespace ble {

std::string ErrorCodeToString(ErrorCode code) {
  switch (code) {
    case ErrorCode::kOk:
      return "Ok";
    case ErrorCode::kNoBluetoothAdapter:
      return "NoBluetoothAdapter";
    case ErrorCode::kPoweredOff:
      return "PoweredOff";
    case ErrorCode::kMissingPermissions:
      return "MissingPermissions";
    case ErrorCode::kNoSupported:
      return "NoSupported";
    case ErrorCode::kUnknown:
      return "Unknow";
  }
  return "Undefined";
}

}  // namespace ble
