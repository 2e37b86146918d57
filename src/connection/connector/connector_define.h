// The steps of a connect attempt and the keys shared by the connectors and
// the connect policies.
#pragma once

namespace connection {

enum StepType : int {
  kStepStart = 0,
  kStepTcpCheck = 1,
  kStepWifi = 2,
  kStepConnect = 3,
  kStepMdns = 4,
  kStepLinkCode = 6,
};

// Keys of the Wi-Fi step message.
inline constexpr char kWifiStepDevNameKey[] = "WifiStepDevName";
inline constexpr char kWifiStepSsidKey[] = "WifiStepSsid";
inline constexpr char kWifiStepBssidKey[] = "WifiStepBssid";
inline constexpr char kWifiStepCodeKey[] = "WifiStepCode";
// Keys of a connector's dynamic configuration.
inline constexpr char kConfigGatewayIpKey[] = "gateway_ip";
inline constexpr char kConfigVexaBindIpKey[] = "vexa_bind_ip";

}  // namespace connection
