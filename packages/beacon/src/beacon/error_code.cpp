#include "beacon/error_code.h"

namespace beacon {

const char kNoErrCodeMsg[] = "Not Define ErrCode Msg";

const std::map<ErrorCode, std::string> kErrCode2Msg = {
    {kExecSuccess, "Exec Success"},
    {kUnknownError, "UnKnow Error"},
    {kDataOverflow, "Data Is Over Flow"},
    {kNotSupported, "Cur Operation Is No Support"},
    {kSrcCryptoDataEmpty, "Src Crypto Data Is Empty"},
    {kCryptoKeyEmpty, "Crypto Key Is Empty"},
    {kSetDecryptKeyError, "Set Decrypt Key Error"},
    {kSetEncryptKeyError, "Set Eecrypt Key Error"},
    {kCaptureInterfaceOpened, "Capture Interface Is Opened"},
    {kCaptureNameNull, "Capture Name Is Null"},
    {kOpenCaptureError, "Open Capture Error"},
    {kCaptureInterfaceClosed, "Capture Interface Is Close"},
    {kCloseCaptureInterfaceError, "Close Capture Interface Error"},
    {kCannotSetCaptureMode, "Can Not Set Capture Interface Mode"},
    {kSetCaptureModeError, "Set Capture Mode Error"},
    {kActiveInterfaceError, "Active Interface Error"},
    {kStartCaptureError, "Start Capture Error"},
    {kErrorProtocolType, "Error Protocol Type"},
    {kCannotGetProtocolType, "Can Not Get Protocol Type"},
    {kProtocolParseError, "Protocol Parse Error"},
    {kWifiListEmpty, "Get Wifi List Is Empty"},
    {kAvailableWifiListEmpty, "Get Avaliable Wifi List Empty"},
    {kWaitBeaconTimeout, "Wait For Beacon Src Timeout"},
    {kBeaconOccupied, "Beacon Is Occupy"},
    {kBeaconDataParseError, "Beacon Data Parse Error"},
};

std::string ToString(ErrorCode code) {
  auto it = kErrCode2Msg.find(code);
  return it == kErrCode2Msg.end() ? std::string(kNoErrCodeMsg) : it->second;
}

}  // namespace beacon
