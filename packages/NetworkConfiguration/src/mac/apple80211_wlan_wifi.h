// The back end over the private Apple80211 framework (through AERWiFiClient).
// It remembers the networks of its scans, forgetting one only after five
// merges without it. Init() is false when the framework cannot be bound, and
// the factory passes on to CoreWLAN.
#pragma once

#include <memory>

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

  class Apple80211WlanWifiImpl;

  // With a new private part.
  Apple80211WlanWifi();
  explicit Apple80211WlanWifi(std::shared_ptr<Apple80211WlanWifiImpl> impl);
  // The private part, for the back end's settings.
  const std::shared_ptr<Apple80211WlanWifiImpl>& impl() const { return impl_; }
  ~Apple80211WlanWifi() override;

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

 private:
  std::shared_ptr<Apple80211WlanWifiImpl> impl_;
};
