// The back end over the private Apple80211 framework. The framework cannot be
// bound here, so Init() is false and the factory passes on to CoreWLAN.
#pragma once

#include "mac/wifi_interface.h"

class Apple80211WlanWifi : public WifiInterface {
 public:
  class Builder : public WifiInterface::IBuilder {
   public:
    std::string GetName() override;
    // 75 from system 13.5.1 on, else 100.
    int GetPriority() override;
    std::unique_ptr<WifiInterface> Build() override;
  };

  bool Init() override;
  void ScanWifi(std::vector<wlan::ApInfo>& list, int channel) override;
  void Scan5GHzWifi(std::vector<wlan::ApInfo>& list) override;
  base::scoped_nsobject<NSObject> MatchCacheNetwork(const wlan::WlanInfo& info) override;
  base::scoped_nsobject<NSObject> ScanNetwork(const wlan::WlanInfo& info) override;
  bool ConnectNetwork(base::scoped_nsobject<NSObject> network, const NSString* ssid, const NSString* password,
                      std::optional<NSError>* error) override;
  std::string GetSsid() override;
  void DisconnectWifi() override;
  void Cancel() override;
  std::string GetName() override;
  wlan::WlanInfo GetCurrentWlanInfo() override;
};
