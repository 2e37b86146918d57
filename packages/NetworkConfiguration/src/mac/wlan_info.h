// The two plain records of the Wi-Fi package: one network seen by a scan, and
// one network to join or the joined one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wlan {

struct ApInfo {
  std::string ssid;              // UTF-8 as reported; empty when none
  std::vector<uint16_t> bssid;   // one value per octet; empty when none
  int32_t rssi = 0;              // dBm
  int32_t beacon_interval = 0;
  int32_t channel = 0;
  int32_t channel_flags = 0;
  std::vector<uint8_t> ie_data;  // raw information elements
};

struct WlanInfo {
  std::string ssid;
  std::vector<uint16_t> bssid;  // empty in a join request
  std::string password;         // empty for an open network
  int32_t rssi = 0;
  int32_t channel = 0;          // below 1: any channel
  int32_t channel_flags = 0;
};

}  // namespace wlan
