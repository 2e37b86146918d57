// Analytics of connecting to a receiver.
#pragma once

#include <cstdint>
#include <string>

#include "event_report/event_define.h"

namespace event {

class ConnectEventReport {
 public:
  ConnectEventReport() {}
  void ConnectRet(bool result, ConnectWay way, NetworkType network, IpType ip, const std::string& receiver_version,
                  const std::string& bssid);
  void NewConnectRet(bool success, ConnectWay way, bool by_switch_wifi, bool by_p2p, bool by_profile,
                     ConnectSuccessWay success_way, BeaconMatchWay match_way, const std::string& receiver_version,
                     const std::string& receiver_bssid, int duration, int error_code, int sw_join_duration,
                     int sw_error_code, int sw_duration, int p2p_join_duration, int p2p_error_code, int p2p_duration,
                     bool found_near_devices, bool local_tips_changed);
  void ConnectionDuration(int64_t duration, ConnectWay way, NetworkType network, IpType ip,
                          const std::string& receiver_version);
  void ConnectCheckNetwork(unsigned int duration, int error_code, ConnectWay way, NetworkType network, IpType ip,
                           const std::string& receiver_version);
  void Disconnect();
  void CancelConnect();
  void StartConnect(UserConnectWay way, const std::string& receiver_version, const std::string& code,
                    PinCodeType code_type, CompleteCodeWay complete_way);
  void SafeModeRequest(ReqSafeModeFunc func);
  void SafeModeVerifySuccess();
  void SafeModeVerifyFail();
  void PromiscuousPolicy(const EnumPolicyModelReport& status, const BeaconMatchWay& match_way, const ConnectWay& way);
};

}  // namespace event
