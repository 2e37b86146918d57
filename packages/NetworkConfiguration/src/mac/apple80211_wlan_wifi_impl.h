// The private part of the Apple80211 back end: the client, the remembered
// networks with their ages, and the back end's settings.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mac/aer_wifi_client.h"
#include "mac/apple80211_wlan_wifi.h"

class Apple80211WlanWifi::Apple80211WlanWifiImpl {
 public:
  Apple80211WlanWifiImpl();
  ~Apple80211WlanWifiImpl();

  bool Init();
  void ScanWifi(std::vector<wlan::ApInfo>& list, int channel);
  void Scan5GHzWifi(std::vector<wlan::ApInfo>& list);
  base::scoped_nsobject<NSObject> MatchCacheNetwork(const wlan::WlanInfo& info);
  base::scoped_nsobject<NSObject> ScanNetwork(const wlan::WlanInfo& info);
  bool ConnectNetwork(base::scoped_nsobject<NSObject> network, const NSString* ssid, const NSString* password,
                      std::optional<NSError>* error);
  std::string GetSsid();
  void DisconnectWifi();
  wlan::WlanInfo GetCurrentWlanInfo();
  // Merges a scan's result (null when it failed) and fills the list with its
  // networks that have a BSSID.
  void MergeNetworks(std::vector<wlan::ApInfo>& list, const std::optional<AERNetworkList>& networks);

  std::shared_ptr<AERWiFiClient> Client() const { return client; }

  int32_t lifetime = 5;
  std::shared_ptr<AERWiFiClient> client;
  bool initialized = false;
  std::optional<AERNetworkList> remembered_networks;
  std::map<std::string, int32_t> network_ages;
  std::mutex remembered_lock;

  // Settings.
  std::chrono::milliseconds scan_retry_pause{100};
  std::chrono::milliseconds scan_window{5000};
  // The pass phrase of an ad-hoc network this back end would create.
  std::string ibss_pass_phrase = AERWiFiClient::kDefaultIBSSPassPhrase;
};
