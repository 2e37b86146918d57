// The analytics value vocabulary: small enumerations that describe a
// situation, and the fixed texts they are reported as. Pure functions.
#pragma once

#include <cstdint>
#include <string>

namespace event {

enum ConnectWay : int32_t { kLocalCode = 0, kRemoteCode = 1, kBeacon = 2, kProfile = 4, kMdns = 5 };
enum ConnectSuccessWay : int32_t {
  kSuccessUnknown = 0,
  kSuccessSw = 1,
  kSuccessP2p = 2,
  kSuccessDirect = 3,
  kSuccessProfile = 4
};
enum UserConnectWay : int32_t { kNormalEnter = 0, kUserBeacon = 1 };
enum PinCodeType : int32_t { kIncomplete = 0, kPinCode = 1, kLinkCodeOrError = 2 };
enum CompleteCodeWay : int32_t { kCompleteNone = 0, kCompleteMdns = 1, kCompleteBeacon = 2 };
enum BeaconMatchWay : int32_t {
  kNotMatch = 0,
  kItemClick = 1,
  kNormalCodeMatch = 2,
  kExceptionCodeMatch = 3
};
enum NetworkType : int32_t { kLan = 0, kAp = 1, kNetworkUnknown = 2 };
enum IpType : int32_t { kClassA = 0, kClassB = 1, kClassC = 2, kNotIpv4 = 3 };
enum ContentType : int32_t { kApp = 0, kWindow = 1, kDesktopExtra = 2, kExExtra = 3 };
enum ReqSafeModeFunc : int32_t { kSafePinCode = 0, kSafeNearbyDevice = 1, kSafeSharingCam = 2 };
enum UIPosition : int32_t { kToolbar = 0, kSlimUi = 1, kGreatUi = 2, kDongle = 3 };
enum ConnectStatus : int32_t { kUnconnect = 0, kConnect = 1, kMirror = 2 };
enum FileFilterType : int32_t { kPpt = 0, kPicture = 1, kVideo = 2, kAudio = 3 };
enum DeviceDiscoveryWay : int32_t { kDiscoveryMdns = 0, kDiscoveryBeacon = 1 };

// The outcome of the promiscuous connect policy.
enum EnumPolicyModelReport : int32_t {
  kPromisInit = 0,
  kPromisNoPolicy,
  kPromisMdnsOk,
  kPromisMdnsFailed,
  kPromisLocalcodeOk,
  kPromisLocalcodeNotMatchProfile,
  kPromisLocalcodeProfile,
  kPromisBeaconOk,
  kPromisBeaconCodeMatch,
  kPromisBeaconHotipMatch,
  kPromisBeaconHotipMatchMulti,
  kPromisBeaconLocalipMatchMulti,
  kPromisMatchException,
  kPromisBeaconAllNull,
  kPromisBeaconNotMsg,
  kPromisBeaconSwitch,
  kPromisBeaconSwitchFailed,
  kPromisBeaconQuitSwitch,
  kPromisLinkcodeOk,
  kPromisPolicyLastError,
  kPromisLinkcodeEmpty,
  kPromisCodeBeaconNotMatch,
  kPromisCodeCacheSave,
  kPromisPolicyBreak,
  kPromisMatchNetErr,
  kPromisBeaconNotExist,
  kPromisPolicyLastError2,
};

// The argument record of the beacon start-connect event.
struct BeaconStartConnectParam {
  const std::string& receiver_bssid;
  bool wifi_device = false;
  bool ble_device = false;
  bool ultrasound_device = false;
  bool p2p_device = false;
  int32_t wifi_index = -1;
  int32_t ble_index = -1;
  int32_t ultrasound_index = -1;
};

std::string GetConnectWayStr(ConnectWay value);
std::string GetConnectSuccessWayStr(ConnectSuccessWay value);
std::string GetUserConnectWayStr(UserConnectWay value);
std::string GetPinCodeTypeWayStr(PinCodeType value);
std::string GetCompleteWayStr(CompleteCodeWay value);
std::string GetBeaconMatchWayStr(BeaconMatchWay value);
std::string GetNetworkTypeStr(NetworkType value);
std::string GetIpClassStr(IpType value);
std::string GetContentTypeStr(ContentType value);
std::string GetSafeModeFuncStr(ReqSafeModeFunc value);
std::string GetUIPositionStr(UIPosition value);
std::string GetConnectStatus(ConnectStatus value);
std::string GetFileFilterTypeStr(FileFilterType value);
std::string GetDeviceDiscoveryWayStr(DeviceDiscoveryWay value);
std::string GetBoolStr(bool value);
std::string GetPromiscuousProlicyStr(EnumPolicyModelReport value);

// The address class of a dotted IPv4 text: 0 A, 1 B, 2 C; 3 when the text
// does not have four parts.
IpType GetIpTypeFromIp(std::string ip);

}  // namespace event
