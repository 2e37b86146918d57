// What a scan hands over: one receiver's connection data decoded from a beacon
// vendor element, and one receiver found together with its scanned network.
#pragma once

#include <cstdint>
#include <string>

namespace beacon {

struct NearInfo {
  std::string ssid;
  std::string bssid;  // upper case from a V2 payload, lower case from the scan
  std::string passwd;
  std::string dev_name;
  std::string ip;        // address on the receiver's hotspot
  std::string ip_local;  // address on the local network
  std::string pin_code;
  uint16_t port = 0;
  uint8_t dev_type = 1;
  uint8_t brand_type = 0;
  uint8_t support_p2p = 0;
};

struct ScanRecord {
  NearInfo info;
  std::string ssid;   // as the scan reported it
  std::string bssid;  // as the scan reported it
  int32_t rssi = 0;
  int32_t beacon_interval = 0;
  int32_t channel = 0;
  int32_t channel_flags = 0;
};

}  // namespace beacon
