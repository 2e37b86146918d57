// The analytics value texts and the address class of a dotted text.
#include <gtest/gtest.h>

#include <functional>

#include "event_report/event_define.h"

namespace {

using Text = std::function<std::string(int32_t)>;

template <typename E>
Text Of(std::string (*fn)(E)) {
  return [fn](int32_t v) { return fn(static_cast<E>(v)); };
}

struct VocabularyCase {
  const char* name;
  Text text;
  std::vector<std::string> listed;  // value i -> text; "\x01" marks a value without its own text
  std::string fallback;
};

TEST(EventVocabularyTest, EveryValueAndFallback) {
  const std::string kNone = "\x01";
  const std::vector<VocabularyCase> cases = {
      {"ConnectWay", Of(event::GetConnectWayStr), {"localcode", "remotecode", "beacon", kNone, "profile", "mdns"}, "unknow"},
      {"ConnectSuccessWay", Of(event::GetConnectSuccessWayStr), {"unkown", "sw", "p2p", "direct", "profile"}, "unknow"},
      {"UserConnectWay", Of(event::GetUserConnectWayStr), {"normalenter", "beacon"}, "unknow"},
      {"PinCodeType", Of(event::GetPinCodeTypeWayStr), {"incomplete", "pincode", "linkcodeorerror"}, "unknow"},
      {"CompleteCodeWay", Of(event::GetCompleteWayStr), {"none", "mdns", "beacon"}, "none"},
      {"BeaconMatchWay", Of(event::GetBeaconMatchWayStr),
       {"not_match", "item_click", "normal_code_match", "exception_code_match"}, "none"},
      {"NetworkType", Of(event::GetNetworkTypeStr), {"lan", "ap", "unknown"}, ""},
      {"IpType", Of(event::GetIpClassStr), {"A", "B", "C"}, ""},
      {"ContentType", Of(event::GetContentTypeStr), {"app", "window", "desktop-extra", "ex-extra"}, ""},
      {"ReqSafeModeFunc", Of(event::GetSafeModeFuncStr), {"pincode", "neaby_device", "sharing_cam"}, ""},
      {"UIPosition", Of(event::GetUIPositionStr), {"toolbar", "slim_ui", "great_ui", "dongle"}, ""},
      {"ConnectStatus", Of(event::GetConnectStatus), {"unconnect", "connect", "mirror"}, ""},
      {"FileFilterType", Of(event::GetFileFilterTypeStr), {"ppt", "picture", "video", "audio"}, ""},
      {"DeviceDiscoveryWay", Of(event::GetDeviceDiscoveryWayStr), {"mdns", "beacon"}, ""},
      {"EnumPolicyModelReport", Of(event::GetPromiscuousProlicyStr),
       {"promis_init", "Promis_No_Policy", "promis_mdns_ok", "promis_mdns_failed", "promis_localcode_ok",
        "promis_localcode_not_match_profile", "promis_localcode_profile", "promis_beacon_ok",
        "promis_beacon_code_match", "promis_beacon_hotip_match", "promis_beacon_hotip_match_multi",
        "promis_beacon_localip_match_multi", "promis_match_exception", "promis_beacon_all_null",
        "promis_beacon_not_msg", "promis_beacon_switch", "promis_beacon_switch_failed", "promis_beacon_quit_switch",
        "promis_linkcode_ok", "promis_policy_last_error", "promis_linkcode_empty", "promis_code_beacon_not_match",
        "promis_code_cache_save", "promis_policy_break", "promis_match_net_err", "promis_beacon_not_exist",
        "promis_policy_last_error"},
       "promis_policy_last_error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.listed.size(); ++i) {
      const std::string expected = c.listed[i] == kNone ? c.fallback : c.listed[i];
      EXPECT_EQ(c.text(static_cast<int32_t>(i)), expected) << "value " << i;
    }
    const int32_t unlisted = static_cast<int32_t>(c.listed.size());
    EXPECT_EQ(c.text(unlisted), c.fallback) << "value " << unlisted;
    EXPECT_EQ(c.text(-1), c.fallback) << "value -1";
    EXPECT_EQ(c.text(INT32_MIN), c.fallback);
  }
  // The fallbacks the callers rely on, spelled out.
  EXPECT_EQ(event::GetConnectWayStr(event::ConnectWay(3)), "unknow");
  EXPECT_EQ(event::GetConnectWayStr(event::ConnectWay(6)), "unknow");
  EXPECT_EQ(event::GetConnectSuccessWayStr(event::kSuccessUnknown), "unkown");
  EXPECT_EQ(event::GetNetworkTypeStr(event::NetworkType(3)), "");
  EXPECT_EQ(event::GetPromiscuousProlicyStr(event::kPromisNoPolicy), "Promis_No_Policy");
  EXPECT_EQ(event::GetPromiscuousProlicyStr(event::EnumPolicyModelReport(27)), "promis_policy_last_error");
  EXPECT_EQ(event::GetBoolStr(true), "on");
  EXPECT_EQ(event::GetBoolStr(false), "off");
}

TEST(EventVocabularyTest, IpTypeFromAnyText) {
  const struct {
    const char* ip;
    event::IpType type;
  } cases[] = {
      {"10.0.0.1", event::kClassA},
      {"127.255.0.1", event::kClassA},
      {"128.0.0.1", event::kClassB},
      {"172.16.0.1", event::kClassB},
      {"191.1.1.1", event::kClassB},
      {"192.168.1.1", event::kClassC},
      {"239.1.1.1", event::kClassC},
      {"abc.1.2.3", event::kClassA},
      {"...", event::kClassA},
      {"10.0.0", event::kNotIpv4},
      {"", event::kNotIpv4},
      {"1.2.3.4.5", event::kNotIpv4},
      {"10.0.0.1.", event::kNotIpv4},
      {"99999999999.1.1.1", event::kClassC},
      {"-99999999999.1.1.1", event::kClassA},
      {"fe80::1", event::kNotIpv4},
  };
  for (const auto& c : cases) EXPECT_EQ(event::GetIpTypeFromIp(c.ip), c.type) << '"' << c.ip << '"';
}

TEST(EventVocabularyTest, BeaconStartConnectParamRefersToCallersBssid) {
  std::string bssid = "aa:bb:cc:dd:ee:ff";
  const event::BeaconStartConnectParam param{bssid, true, false, true, false, 2, -1, 0};
  bssid = "11:22:33:44:55:66";
  EXPECT_EQ(param.receiver_bssid, "11:22:33:44:55:66");
  EXPECT_EQ(param.wifi_index, 2);
  EXPECT_EQ(param.ble_index, -1);
}

}  // namespace
