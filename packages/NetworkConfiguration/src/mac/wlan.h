// The Wi-Fi facade: scans and joins run on their own detached threads and
// call back there; the two queries answer on the caller's thread. Every
// facade talks to one process-wide director.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mac/wlan_info.h"

namespace wlan {

class Wlan {
 public:
  using ScanCallback = std::function<void(std::vector<ApInfo>)>;
  using ConnectCallback = std::function<void(long long, const std::string&)>;

  Wlan();
  ~Wlan();

  // On a new thread "Wlan.ScanWlan"; the channel goes to the back end as is.
  void ScanWlan(ScanCallback callback, int channel);
  // On a new thread "Wlan.Scan5GHzWlan".
  void Scan5GHzWlan(ScanCallback callback);
  // On a new thread "Wlan.ConnectWlan"; the callback gets the result code and
  // message once.
  void ConnectWlan(const std::string& ssid, const std::string& password, int channel, int channel_flags,
                   ConnectCallback callback);
  // (ssid, "") for a non-empty ssid without touching Wi-Fi; else the joined
  // network's SSID and "".
  std::pair<std::string, std::string> GetWlanProfile(const std::string& ssid);
  WlanInfo GetCurrentWlanInfo();

  class WlanImpl;

 private:
  std::shared_ptr<WlanImpl> impl_;
};

}  // namespace wlan
