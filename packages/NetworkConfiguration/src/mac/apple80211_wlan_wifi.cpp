#include "mac/apple80211_wlan_wifi.h"

#include "mac/utils/utils.h"

std::string Apple80211WlanWifi::Builder::GetName() { return "Apple80211Wlan"; }

int Apple80211WlanWifi::Builder::GetPriority() { return utils::Available("13.5.0.1") ? 75 : 100; }

std::unique_ptr<WifiInterface> Apple80211WlanWifi::Builder::Build() { return std::make_unique<Apple80211WlanWifi>(); }

bool Apple80211WlanWifi::Init() { return false; }
void Apple80211WlanWifi::ScanWifi(std::vector<wlan::ApInfo>& list, int) { list.clear(); }
void Apple80211WlanWifi::Scan5GHzWifi(std::vector<wlan::ApInfo>& list) { list.clear(); }
base::scoped_nsobject<NSObject> Apple80211WlanWifi::MatchCacheNetwork(const wlan::WlanInfo&) { return {}; }
base::scoped_nsobject<NSObject> Apple80211WlanWifi::ScanNetwork(const wlan::WlanInfo&) { return {}; }
bool Apple80211WlanWifi::ConnectNetwork(base::scoped_nsobject<NSObject>, const NSString*, const NSString*,
                                        std::optional<NSError>*) {
  return false;
}
std::string Apple80211WlanWifi::GetSsid() { return {}; }
void Apple80211WlanWifi::DisconnectWifi() {}
void Apple80211WlanWifi::Cancel() {}
std::string Apple80211WlanWifi::GetName() { return "Apple80211Wlan"; }
wlan::WlanInfo Apple80211WlanWifi::GetCurrentWlanInfo() { return {}; }
