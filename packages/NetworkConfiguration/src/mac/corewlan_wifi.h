// The Wi-Fi back end over the system's default Wi-Fi interface (CoreWLAN):
// scans by channel set, finds one network by name, associates, reads the
// current association. Remembers the last scan that found networks.
#pragma once

#include <memory>

#include "mac/wifi_interface.h"

class CoreWlanWifi : public WifiInterface {
 public:
  class Builder : public WifiInterface::IBuilder {
   public:
    std::string GetName() override;
    // 100 from system 13.5.1 on, else 75.
    int GetPriority() override;
    std::unique_ptr<WifiInterface> Build() override;
  };

  CoreWlanWifi();
  ~CoreWlanWifi() override;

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

  class CoreWlanWifiImpl;

 private:
  std::shared_ptr<CoreWlanWifiImpl> impl_;
};
