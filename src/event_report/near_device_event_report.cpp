#include "event_report/near_device_event_report.h"

#include "event_report/event_builder.h"

namespace event {

void NearDeviceEventReport::ReportBeaconDiscoverFirstly(int wifi_duration, int ble_duration, int ultrasound_duration,
                                                        int p2p_duration, int app_display_duration) {
  if (wifi_duration <= 0 && ble_duration <= 0 && ultrasound_duration <= 0 && p2p_duration <= 0 &&
      app_display_duration <= 0) {
    return;
  }
  EventBuilder event("beacon_discover_firstly");
  if (wifi_duration > 0) event.Int("find_wifi_duration", wifi_duration);
  if (ble_duration > 0) event.Int("find_ble_duration", ble_duration);
  if (p2p_duration > 0) event.Int("find_p2p_duration", p2p_duration);
  if (ultrasound_duration > 0) event.Int("find_ultrasound_duration", ultrasound_duration);
  if (app_display_duration > 0) event.Int("app_display_duration", app_display_duration);
  event.Send();
}

void NearDeviceEventReport::BeaconStatus(int devices_count, bool can_find_wifi, bool can_find_ble,
                                         bool can_find_ultrasound, bool can_find_p2p) {
  EventBuilder("beacon_devices_status")
      .Int("devices_count", devices_count)
      .Bool("can_find_ble_devices", can_find_ble)
      .Bool("can_find_wifi_devices", can_find_wifi)
      .Bool("can_find_ultralsound_devices", can_find_ultrasound)
      .Bool("can_find_p2p_devices", can_find_p2p)
      .Send();
}

void NearDeviceEventReport::BeaconStartConnect(const BeaconStartConnectParam& param) {
  EventBuilder("beacon_start_connect")
      .Text("receiver_bssid", param.receiver_bssid)
      .Bool("is_wifi_device", param.wifi_device)
      .Bool("is_ble_device", param.ble_device)
      .Bool("is_ultrasound_device", param.ultrasound_device)
      .Bool("is_p2p_device", param.p2p_device)
      .Int("wifi_index", param.wifi_index)
      .Int("ble_index", param.ble_index)
      .Int("ultrasound_index", param.ultrasound_index)
      .Send();
}

void NearDeviceEventReport::OldStartBeaconConnect(ConnectStatus status, ConnectWay way, NetworkType network, IpType ip,
                                                  const std::string& receiver_version, int order) {
  EventBuilder("click_xlink_confirm")
      .Text("link_way", GetConnectWayStr(way))
      .Text("network_type", GetNetworkTypeStr(network))
      .Text("address_type", GetIpClassStr(ip))
      .Text("connect_statu", GetConnectStatus(status))
      .Text("receiver_app_version", receiver_version)
      .Int("m_order", order)
      .Send();
}

void NearDeviceEventReport::BeaconConnectDuration(int duration) {
  EventBuilder("duration_pc_connect_build").Int("duration", duration).Send();
}

void NearDeviceEventReport::ConnectWifiRet(int error_code, int duration, std::string error_msg) {
  EventBuilder("wifi_change_result")
      .Int("error_code", error_code)
      .Int("duration", duration)
      .Text("error_msg", error_msg)
      .Send();
}

void NearDeviceEventReport::PincodeCompletion(DeviceDiscoveryWay source) {
  EventBuilder("pin_code_autocomplete").Text("m_source", GetDeviceDiscoveryWayStr(source)).Send();
}

void NearDeviceEventReport::PincodeCompletionAvailable(DeviceDiscoveryWay source) {
  EventBuilder("pin_code_autocomplete_available").Text("m_source", GetDeviceDiscoveryWayStr(source)).Send();
}

void NearDeviceEventReport::ForceReflash() { ReportPlain("click_refresh_nearby"); }

}  // namespace event
