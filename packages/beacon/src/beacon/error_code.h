// Result codes of the beacon package; 0x4000 is success.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace beacon {

enum ErrorCode : uint16_t {
  kExecSuccess = 0x4000,
  kUnknownError = 0x3FFF,
  kDataOverflow = 0x3FFE,
  kNotSupported = 0x3FFD,
  kSrcCryptoDataEmpty = 0x3FE0,
  kCryptoKeyEmpty = 0x3FDF,
  kSetDecryptKeyError = 0x3FDE,
  kSetEncryptKeyError = 0x3FDD,
  kCaptureInterfaceOpened = 0x3FC0,
  kCaptureNameNull = 0x3FBF,
  kOpenCaptureError = 0x3FBE,
  kCaptureInterfaceClosed = 0x3FBD,
  kCloseCaptureInterfaceError = 0x3FBC,
  kCannotSetCaptureMode = 0x3FBA,
  kSetCaptureModeError = 0x3FB9,
  kActiveInterfaceError = 0x3FB8,
  kStartCaptureError = 0x3FB7,
  kErrorProtocolType = 0x3F9F,
  kCannotGetProtocolType = 0x3F9E,
  kProtocolParseError = 0x3F9D,
  kWifiListEmpty = 0x3F80,
  kAvailableWifiListEmpty = 0x3F7F,
  kWaitBeaconTimeout = 0x3F7D,
  kBeaconOccupied = 0x3F7C,
  kDecryptResultEmpty = 0x3F60,  // no text of its own
  kBeaconDataParseError = 0x3F70,
};

extern const std::map<ErrorCode, std::string> kErrCode2Msg;
extern const char kNoErrCodeMsg[];

// The code's text, or kNoErrCodeMsg for a code without one.
std::string ToString(ErrorCode code);

}  // namespace beacon
