// The SDK's Wi-Fi receiver finder over the beacon scanner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace beacon {
class Scanner;
}

namespace kvs::utils {

// One receiver seen in Wi-Fi beacons.
struct ZentorWifiInfo {
  std::string ssid;
  std::string passwd;
  std::string dev_name;
  std::string ip;        // on the receiver's hotspot
  std::string ip_local;  // on the local network
  std::string pin_code;
  int32_t port = 0;
  int32_t dev_type = 0;
  std::string bssid;
  int32_t rssi = 0;
  int32_t channel = 0;
  int32_t channel_flags = 0;
  std::string p2p_bssid;  // a second copy of bssid
  bool support_p2p = false;
};

class BeaconDiscover {
 public:
  // Creates the scanner and initialises it.
  BeaconDiscover();
  // Uses the given scanner as it is; it is not initialised here.
  explicit BeaconDiscover(std::shared_ptr<beacon::Scanner> scanner);
  ~BeaconDiscover();

  // One blocking scan; appends one entry per receiver found to infos, after
  // the entries it already holds. Returns the scanner's code (0x4000 success).
  int GetZentorWifiInfos(std::vector<ZentorWifiInfo>& infos, std::string text);

 private:
  std::shared_ptr<beacon::Scanner> scanner_;
};

}  // namespace kvs::utils
