// Joins a network (find, associate, confirm, wait for an address), scans and
// answers the current network over the back end that the factory chose once.
// Joins are serialised by the connect lock, scans by the scan lock; a join's
// callback runs under the connect lock.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mac/wlan_info.h"

class WifiDirector {
 public:
  using ConnectCallback = std::function<void(long long, const std::string&)>;

  WifiDirector();
  ~WifiDirector();
  WifiDirector(const WifiDirector&) = delete;
  WifiDirector& operator=(const WifiDirector&) = delete;

  // Reports once: (0, "") joined with an address, (0, "DHCP is not ready in
  // 10's"), (1, back end name) not found, (2, "") empty SSID, else the
  // system's error code with "name@code@description".
  void ConnectWlan(const wlan::WlanInfo& info, ConnectCallback callback);
  void ScanWifi(std::vector<wlan::ApInfo>& list, int channel);
  void Scan5GHzWifi(std::vector<wlan::ApInfo>& list);
  std::string GetCurrentSsid();
  wlan::WlanInfo GetCurrentWlanInfo();

  class WifiDirectorImpl;

 private:
  std::shared_ptr<WifiDirectorImpl> impl_;
  std::mutex connect_lock_;
  std::mutex scan_lock_;
};
