#include "mac/wifi_director.h"

#include <optional>

#include "mac/ip_monitor.h"
#include "mac/nc_log.h"
#include "mac/wifi_interface.h"
#include "mac/wlan_factory.h"
#include "platform/wifi/wifi_clock.h"

namespace {

constexpr std::chrono::milliseconds kAssociationWindow{10000};
constexpr std::chrono::milliseconds kAssociationPause{100};
constexpr std::chrono::milliseconds kDhcpWindow{10000};
constexpr std::chrono::milliseconds kDhcpPause{50};

// The join reported success but the interface is on another network, or the
// window ended without any error from the system.
NSError NotJoinedError() { return NSError{"zentor", 3, "the Wi-Fi interface is not on the requested network"}; }

}  // namespace

class WifiDirector::WifiDirectorImpl {
 public:
  WifiDirectorImpl() : wifi(factory.Create()) {}

  WlanFactory factory;
  std::unique_ptr<WifiInterface> wifi;
  IPMonitor monitor;
};

WifiDirector::WifiDirector() : impl_(std::make_shared<WifiDirectorImpl>()) {}

WifiDirector::~WifiDirector() = default;

void WifiDirector::ConnectWlan(const wlan::WlanInfo& info, ConnectCallback callback) {
  std::lock_guard<std::mutex> lock(connect_lock_);
  auto report = [&callback](long long code, const std::string& message) {
    if (callback) callback(code, message);
  };
  KVLOGI(NC_TAG, "connect ({}), channel = {}", info.ssid, info.channel);
  if (info.ssid.empty()) {
    report(2, "");
    return;
  }
  WifiInterface* wifi = impl_->wifi.get();
  if (!wifi) {
    report(1, "");
    return;
  }

  KVLOGI(NC_TAG, "search network...");
  bool scanned = false;
  base::scoped_nsobject<NSObject> network = wifi->MatchCacheNetwork(info);
  if (network) {
    KVLOGI(NC_TAG, "matched network in cache");
  } else {
    KVLOGI(NC_TAG, "can't matched network in cache, ");
    network = wifi->ScanNetwork(info);
    scanned = true;
  }
  if (!network) {
    report(1, wifi->GetName());
    return;
  }

  const NSString ssid = info.ssid;
  const NSString* password = info.password.empty() ? nullptr : &info.password;
  KVLOGI(NC_TAG, "start connect ssid({})", info.ssid);
  auto clock = platform::wifi::GetClock();
  const auto t0 = clock->Now();
  std::optional<NSError> error;
  bool joined = false;
  do {
    const bool ok = wifi->ConnectNetwork(network, &ssid, password, &error);
    if (error) KVLOGI(NC_TAG, "connect {} failed, error = {}", info.ssid, error->description);
    if (ok) {
      if (wifi->GetSsid() == ssid) {
        joined = true;
        break;
      }
      error = NotJoinedError();
    }
    if (!scanned) {
      KVLOGI(NC_TAG, "rescan ({}, {}) start ", info.ssid, info.channel);
      if (auto again = wifi->ScanNetwork(info)) network = again;
      KVLOGI(NC_TAG, "rescan ({}, {}) end", info.ssid, info.channel);
      scanned = true;
    } else {
      clock->SleepFor(kAssociationPause);
    }
  } while (clock->Now() - t0 < kAssociationWindow);

  if (!joined) {
    // Nothing was joined: a window without any error object fails as well.
    if (!error) error = NotJoinedError();
    std::string message = wifi->GetName();
    if (!error->description.empty()) {
      message += "@" + std::to_string(error->code) + "@" + error->description;
    }
    report(error->code, message);
  } else {
    const auto t1 = clock->Now();
    bool ready = false;
    do {
      const std::string ip = impl_->monitor.fetchAddress();
      if (!ip.empty() && impl_->monitor.ipIsValid(ip)) {
        KVLOGI(NC_TAG, "DHCP is ready, ip = {}", ip);
        report(0, "");
        ready = true;
        break;
      }
      clock->SleepFor(kDhcpPause);
    } while (clock->Now() - t1 < kDhcpWindow);
    if (!ready) report(0, "DHCP is not ready in 10's");
  }
  KVLOGI(NC_TAG, "end connect ssid({})", info.ssid);
}

void WifiDirector::ScanWifi(std::vector<wlan::ApInfo>& list, int channel) {
  std::lock_guard<std::mutex> lock(scan_lock_);
  if (!impl_->wifi) {
    list.clear();
    return;
  }
  impl_->wifi->ScanWifi(list, channel);
}

void WifiDirector::Scan5GHzWifi(std::vector<wlan::ApInfo>& list) {
  std::lock_guard<std::mutex> lock(scan_lock_);
  if (!impl_->wifi) {
    list.clear();
    return;
  }
  impl_->wifi->Scan5GHzWifi(list);
}

std::string WifiDirector::GetCurrentSsid() { return impl_->wifi ? impl_->wifi->GetSsid() : std::string(); }

wlan::WlanInfo WifiDirector::GetCurrentWlanInfo() {
  return impl_->wifi ? impl_->wifi->GetCurrentWlanInfo() : wlan::WlanInfo{};
}
