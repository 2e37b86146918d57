// Analytics of finding receivers nearby and of the connect code's completion.
#pragma once

#include <string>

#include "event_report/event_define.h"

namespace event {

class NearDeviceEventReport {
 public:
  NearDeviceEventReport() {}
  // Only the positive durations are sent; none positive sends nothing.
  void ReportBeaconDiscoverFirstly(int wifi_duration, int ble_duration, int ultrasound_duration, int p2p_duration,
                                   int app_display_duration);
  void BeaconStatus(int devices_count, bool can_find_wifi, bool can_find_ble, bool can_find_ultrasound,
                    bool can_find_p2p);
  void BeaconStartConnect(const BeaconStartConnectParam& param);
  void OldStartBeaconConnect(ConnectStatus status, ConnectWay way, NetworkType network, IpType ip,
                             const std::string& receiver_version, int order);
  void BeaconConnectDuration(int duration);
  void ConnectWifiRet(int error_code, int duration, std::string error_msg);
  void PincodeCompletion(DeviceDiscoveryWay source);
  void PincodeCompletionAvailable(DeviceDiscoveryWay source);
  void ForceReflash();
};

}  // namespace event
