#include "event_report/event_define.h"

#include <cctype>
#include <climits>
#include <vector>

namespace event {
namespace {

// Text of a value from a table indexed by value; the fallback for any other
// value (negative ones included).
template <size_t N>
std::string Lookup(int32_t value, const char* const (&texts)[N], const char* fallback) {
  const uint32_t index = static_cast<uint32_t>(value);
  if (index < N && texts[index] != nullptr) return texts[index];
  return fallback;
}

}  // namespace

std::string GetConnectWayStr(ConnectWay value) {
  static const char* const kTexts[] = {"localcode", "remotecode", "beacon", nullptr, "profile", "mdns"};
  return Lookup(value, kTexts, "unknow");
}

std::string GetConnectSuccessWayStr(ConnectSuccessWay value) {
  static const char* const kTexts[] = {"unkown", "sw", "p2p", "direct", "profile"};
  return Lookup(value, kTexts, "unknow");
}

std::string GetUserConnectWayStr(UserConnectWay value) {
  static const char* const kTexts[] = {"normalenter", "beacon"};
  return Lookup(value, kTexts, "unknow");
}

std::string GetPinCodeTypeWayStr(PinCodeType value) {
  static const char* const kTexts[] = {"incomplete", "pincode", "linkcodeorerror"};
  return Lookup(value, kTexts, "unknow");
}

std::string GetCompleteWayStr(CompleteCodeWay value) {
  static const char* const kTexts[] = {"none", "mdns", "beacon"};
  return Lookup(value, kTexts, "none");
}

std::string GetBeaconMatchWayStr(BeaconMatchWay value) {
  static const char* const kTexts[] = {"not_match", "item_click", "normal_code_match", "exception_code_match"};
  return Lookup(value, kTexts, "none");
}

std::string GetNetworkTypeStr(NetworkType value) {
  static const char* const kTexts[] = {"lan", "ap", "unknown"};
  return Lookup(value, kTexts, "");
}

std::string GetIpClassStr(IpType value) {
  static const char* const kTexts[] = {"A", "B", "C"};
  return Lookup(value, kTexts, "");
}

std::string GetContentTypeStr(ContentType value) {
  static const char* const kTexts[] = {"app", "window", "desktop-extra", "ex-extra"};
  return Lookup(value, kTexts, "");
}

std::string GetSafeModeFuncStr(ReqSafeModeFunc value) {
  static const char* const kTexts[] = {"pincode", "neaby_device", "sharing_cam"};
  return Lookup(value, kTexts, "");
}

std::string GetUIPositionStr(UIPosition value) {
  static const char* const kTexts[] = {"toolbar", "slim_ui", "great_ui", "dongle"};
  return Lookup(value, kTexts, "");
}

std::string GetConnectStatus(ConnectStatus value) {
  static const char* const kTexts[] = {"unconnect", "connect", "mirror"};
  return Lookup(value, kTexts, "");
}

std::string GetFileFilterTypeStr(FileFilterType value) {
  static const char* const kTexts[] = {"ppt", "picture", "video", "audio"};
  return Lookup(value, kTexts, "");
}

std::string GetDeviceDiscoveryWayStr(DeviceDiscoveryWay value) {
  static const char* const kTexts[] = {"mdns", "beacon"};
  return Lookup(value, kTexts, "");
}

std::string GetBoolStr(bool value) { return value ? "on" : "off"; }

std::string GetPromiscuousProlicyStr(EnumPolicyModelReport value) {
  static const char* const kTexts[] = {
      "promis_init",
      "Promis_No_Policy",
      "promis_mdns_ok",
      "promis_mdns_failed",
      "promis_localcode_ok",
      "promis_localcode_not_match_profile",
      "promis_localcode_profile",
      "promis_beacon_ok",
      "promis_beacon_code_match",
      "promis_beacon_hotip_match",
      "promis_beacon_hotip_match_multi",
      "promis_beacon_localip_match_multi",
      "promis_match_exception",
      "promis_beacon_all_null",
      "promis_beacon_not_msg",
      "promis_beacon_switch",
      "promis_beacon_switch_failed",
      "promis_beacon_quit_switch",
      "promis_linkcode_ok",
      "promis_policy_last_error",
      "promis_linkcode_empty",
      "promis_code_beacon_not_match",
      "promis_code_cache_save",
      "promis_policy_break",
      "promis_match_net_err",
      "promis_beacon_not_exist",
      "promis_policy_last_error",
  };
  return Lookup(value, kTexts, "promis_policy_last_error");
}

IpType GetIpTypeFromIp(std::string ip) {
  if (ip.empty()) return kNotIpv4;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = ip.find('.', start);
    parts.push_back(ip.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 4) return kNotIpv4;
  // Leading digits in base 10, saturating; no digits read as 0.
  const std::string& first = parts[0];
  size_t i = 0;
  while (i < first.size() && std::isspace(static_cast<unsigned char>(first[i]))) ++i;
  bool negative = false;
  if (i < first.size() && (first[i] == '+' || first[i] == '-')) negative = first[i++] == '-';
  long long number = 0;
  for (; i < first.size() && std::isdigit(static_cast<unsigned char>(first[i])); ++i) {
    number = number * 10 + (first[i] - '0');
    if (number > INT_MAX) {
      number = INT_MAX;
      break;
    }
  }
  if (negative) number = -number;
  if (number >= 192) return kClassC;
  if (number >= 128) return kClassB;
  return kClassA;
}

}  // namespace event
