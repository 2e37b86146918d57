#include "event_report/connect_event_report.h"

#include "event_report/event_builder.h"
#include "utils/app_utils.h"

namespace event {

void ConnectEventReport::ConnectRet(bool result, ConnectWay way, NetworkType network, IpType ip,
                                    const std::string& receiver_version, const std::string& bssid) {
  EventBuilder event("connect_pc");
  event.Text("receiver_app_version", receiver_version)
      .Text("network_type", GetNetworkTypeStr(network))
      .Text("address_type", GetIpClassStr(ip))
      .Text("link_way", GetConnectWayStr(way))
      .Text("bssid", bssid)
      .Bool("connect_result", result);
  Logged(event);
}

void ConnectEventReport::NewConnectRet(bool success, ConnectWay way, bool by_switch_wifi, bool by_p2p,
                                       bool by_profile, ConnectSuccessWay success_way, BeaconMatchWay match_way,
                                       const std::string& receiver_version, const std::string& receiver_bssid,
                                       int duration, int error_code, int sw_join_duration, int sw_error_code,
                                       int sw_duration, int p2p_join_duration, int p2p_error_code, int p2p_duration,
                                       bool found_near_devices, bool local_tips_changed) {
  EventBuilder event(success ? "connect_succeed" : "connect_falied");
  event.Text("link_way", GetConnectWayStr(way))
      .Bool("is_connect_by_switch_wifi", by_switch_wifi)
      .Bool("is_connect_by_p2p", by_p2p)
      .Bool("is_connect_by_profile", by_profile)
      .Text("connect_success_way", GetConnectSuccessWayStr(success_way));
  if (way == kBeacon) event.Text("beacon_match_way", GetBeaconMatchWayStr(match_way));
  if (!receiver_version.empty()) event.Text("receiver_app_version", receiver_version);
  if (!receiver_bssid.empty()) event.Text("receiver_bssid", receiver_bssid);
  event.Int("duration", duration);
  if (!success) event.Int("error_code", error_code);
  if (by_switch_wifi) {
    event.Int("sw_connect_wifi_duration", sw_join_duration).Int("sw_error_code", sw_error_code).Int("sw_duration", sw_duration);
  }
  if (by_p2p) {
    event.Int("p2p_connect_wifi_duration", p2p_join_duration)
        .Int("p2p_duration", p2p_duration)
        .Int("p2p_error_code", p2p_error_code);
  }
  event.Bool("is_finded_near_devices", found_near_devices).Bool("is_change_local_tips", local_tips_changed);
  Logged(event);
}

void ConnectEventReport::ConnectionDuration(int64_t duration, ConnectWay way, NetworkType network, IpType ip,
                                            const std::string& receiver_version) {
  EventBuilder event("duration_pc_connect");
  event.Int("duration", Low32(duration))
      .Text("link_way", GetConnectWayStr(way))
      .Text("network_type", GetNetworkTypeStr(network))
      .Text("address_type", GetIpClassStr(ip))
      .Text("receiver_app_version", receiver_version);
  Logged(event);
}

void ConnectEventReport::ConnectCheckNetwork(unsigned int duration, int error_code, ConnectWay way,
                                             NetworkType network, IpType ip, const std::string& receiver_version) {
  EventBuilder event("tcp_connection");
  event.Text("network_type", GetNetworkTypeStr(network))
      .Text("link_way", GetConnectWayStr(way))
      .Unsigned("duration", duration)
      .Int("error_code", error_code)
      .Text("address_type", GetIpClassStr(ip))
      .Text("receiver_app_version", receiver_version)
      .Text("current_address", GetIpAddress().toStdString());
  Logged(event);
}

void ConnectEventReport::Disconnect() { LoggedPlain("net_failed"); }

void ConnectEventReport::CancelConnect() { LoggedPlain("click_stop_connection"); }

void ConnectEventReport::StartConnect(UserConnectWay way, const std::string& receiver_version,
                                      const std::string& code, PinCodeType code_type, CompleteCodeWay complete_way) {
  EventBuilder event("connect_device");
  event.Text("link_way", GetUserConnectWayStr(way))
      .Text("receiver_app_version", receiver_version)
      .Text("user_input_pin_code", code)
      .Text("user_input_pin_code_type", GetPinCodeTypeWayStr(code_type))
      .Text("complete_code_way", GetCompleteWayStr(complete_way));
  Logged(event);
}

void ConnectEventReport::SafeModeRequest(ReqSafeModeFunc func) {
  EventBuilder event("trigger_safe_mode_auth");
  event.Text("trigger_way", GetSafeModeFuncStr(func));
  Logged(event);
}

void ConnectEventReport::SafeModeVerifySuccess() { LoggedPlain("auth_success"); }

void ConnectEventReport::SafeModeVerifyFail() { LoggedPlain("auth_fail"); }

void ConnectEventReport::PromiscuousPolicy(const EnumPolicyModelReport& status, const BeaconMatchWay& match_way,
                                           const ConnectWay& way) {
  EventBuilder("promis_policy")
      .Text("policy_status", GetPromiscuousProlicyStr(status))
      .Text("match_way", GetBeaconMatchWayStr(match_way))
      .Text("link_way", GetConnectWayStr(way))
      .Send();
}

}  // namespace event
