#include "mac/corewlan_wifi.h"

#include <mutex>

#include "mac/nc_log.h"
#include "mac/utils/utils.h"
#include "platform/wifi/wifi_clock.h"
#include "platform/wifi/wifi_device.h"

namespace {

using platform::wifi::Network;

constexpr std::chrono::milliseconds kScanRetryPause{200};
constexpr std::chrono::milliseconds kDirectedScanPause{100};
constexpr std::chrono::milliseconds kDirectedScanWindow{5000};

// The network object this back end hands out.
class CWNetwork : public NSObject {
 public:
  explicit CWNetwork(Network network) : network(std::move(network)) {}
  const Network network;
};

base::scoped_nsobject<NSObject> Wrap(const Network& network) {
  return base::scoped_nsobject<NSObject>(std::make_shared<CWNetwork>(network));
}

wlan::ApInfo ApInfoOf(const Network& network) {
  wlan::ApInfo ap;
  ap.ie_data = network.ie_data;
  ap.bssid = network.bssid.empty() ? std::vector<uint16_t>{} : utils::ConvertMacAddress(network.bssid);
  ap.ssid = network.ssid;
  ap.rssi = network.rssi;
  ap.beacon_interval = network.beacon_interval;
  ap.channel = network.channel.number;
  ap.channel_flags = 0;
  return ap;
}

platform::wifi::ScanArguments ScanArgumentsFor(std::vector<platform::wifi::Channel> channels) {
  platform::wifi::ScanArguments a;
  a.channels = std::move(channels);
  a.include_hidden = true;
  a.merged = true;
  a.max_wake_count = 100;
  return a;
}

std::optional<std::vector<Network>> ScanOnce(const platform::wifi::ScanArguments& arguments) {
  auto interface = platform::wifi::DefaultWifiInterface();
  if (!interface) return std::nullopt;
  std::optional<platform::wifi::Error> error;
  return interface->Scan(arguments, &error);
}

}  // namespace

class CoreWlanWifi::CoreWlanWifiImpl {
 public:
  // Scans the channel set (up to three tries), remembers a scan that found
  // networks and fills the list from it.
  void ScanChannels(const char* function, std::vector<platform::wifi::Channel> channels,
                    std::vector<wlan::ApInfo>& list) {
    NC_LOG_AS(Logi, function, "start scan wifi");
    const auto arguments = ScanArgumentsFor(std::move(channels));
    auto clock = platform::wifi::GetClock();
    auto result = ScanOnce(arguments);
    if (!result) {
      NC_LOG_AS(Logi, function, "1");
      clock->SleepFor(kScanRetryPause);
      result = ScanOnce(arguments);
    }
    if (!result) {
      NC_LOG_AS(Logi, function, "2");
      clock->SleepFor(kScanRetryPause);
      result = ScanOnce(arguments);
    }
    if (result && !result->empty()) {
      NC_LOG_AS(Logi, function, "search success");
      std::lock_guard<std::mutex> lock(mutex_);
      last_scan_ = *result;
    } else {
      NC_LOG_AS(Logi, function, "search failed");
    }
    list.clear();
    if (result) {
      for (const auto& network : *result) {
        list.push_back(ApInfoOf(network));
        NC_LOG_AS(Logd, function, "merge a network ({}), channel = {}", network.ssid, network.channel.number);
      }
    }
    NC_LOG_AS(Logi, function, "end scan wifi, size = {}", list.size());
  }

  std::vector<Network> LastScan() {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_scan_;
  }

 private:
  std::mutex mutex_;
  std::vector<Network> last_scan_;
};

std::string CoreWlanWifi::Builder::GetName() { return "CoreWlanWifi"; }

int CoreWlanWifi::Builder::GetPriority() { return utils::Available("13.5.0.1") ? 100 : 75; }

std::unique_ptr<WifiInterface> CoreWlanWifi::Builder::Build() { return std::make_unique<CoreWlanWifi>(); }

CoreWlanWifi::CoreWlanWifi() : impl_(std::make_shared<CoreWlanWifiImpl>()) {}

CoreWlanWifi::~CoreWlanWifi() = default;

bool CoreWlanWifi::Init() { return true; }

void CoreWlanWifi::ScanWifi(std::vector<wlan::ApInfo>& list, int channel) {
  KVLOGI(NC_TAG, "start scan wifi, channel = {}", channel);
  std::vector<platform::wifi::Channel> channels;
  if (auto interface = platform::wifi::DefaultWifiInterface()) {
    for (const auto& c : interface->SupportedChannels()) {
      if (c.number == channel) channels.push_back(c);
    }
  }
  impl_->ScanChannels(__func__, std::move(channels), list);
  KVLOGI(NC_TAG, "end scan wifi, size = {}", list.size());
}

void CoreWlanWifi::Scan5GHzWifi(std::vector<wlan::ApInfo>& list) {
  KVLOGI(NC_TAG, "start scan 5ghz wifi");
  std::vector<platform::wifi::Channel> channels;
  if (auto interface = platform::wifi::DefaultWifiInterface()) {
    for (const auto& c : interface->SupportedChannels()) {
      if (c.band == 2 && c.width == 1) channels.push_back(c);
    }
  }
  impl_->ScanChannels(__func__, std::move(channels), list);
  KVLOGI(NC_TAG, "end scan 5ghz wifi, size = {}", list.size());
}

base::scoped_nsobject<NSObject> CoreWlanWifi::MatchCacheNetwork(const wlan::WlanInfo& info) {
  if (info.ssid.empty()) return {};
  for (const auto& network : impl_->LastScan()) {
    if (network.ssid != info.ssid) continue;
    KVLOGI(NC_TAG, "use last scan networks");
    return Wrap(network);
  }
  if (auto interface = platform::wifi::DefaultWifiInterface()) {
    for (const auto& network : interface->CachedScanResults()) {
      if (network.ssid != info.ssid) continue;
      KVLOGI(NC_TAG, "use networks cache");
      return Wrap(network);
    }
  }
  return {};
}

base::scoped_nsobject<NSObject> CoreWlanWifi::ScanNetwork(const wlan::WlanInfo& info) {
  if (info.ssid.empty()) return {};
  KVLOGI(NC_TAG, "start scan wifi({})", info.ssid);
  std::vector<platform::wifi::Channel> channels;
  if (auto interface = platform::wifi::DefaultWifiInterface()) {
    for (const auto& c : interface->SupportedChannels()) {
      if (info.channel < 1 || c.number == info.channel) channels.push_back(c);
    }
  }
  auto arguments = ScanArgumentsFor(std::move(channels));
  arguments.legacy_ssid = info.ssid;
  arguments.max_wake_count = 10;
  auto clock = platform::wifi::GetClock();
  const auto start = clock->Now();
  base::scoped_nsobject<NSObject> found;
  for (;;) {
    if (auto result = ScanOnce(arguments)) {
      for (const auto& network : *result) {
        if (network.ssid != info.ssid) continue;
        found = Wrap(network);
        break;
      }
    }
    if (found) break;
    clock->SleepFor(kDirectedScanPause);
    if (clock->Now() - start >= kDirectedScanWindow) break;
  }
  KVLOGI(NC_TAG, "end scan wifi({}), ret = {}", info.ssid, static_cast<bool>(found));
  return found;
}

bool CoreWlanWifi::ConnectNetwork(base::scoped_nsobject<NSObject> network, const NSString* ssid,
                                  const NSString* password, std::optional<NSError>* error) {
  auto* cw = dynamic_cast<CWNetwork*>(network.get());
  if (!ssid || ssid->empty() || !cw) return false;
  KVLOGI(NC_TAG, "start connect network({})", *ssid);
  bool ret = false;
  if (auto interface = platform::wifi::DefaultWifiInterface()) {
    std::optional<platform::wifi::Error> failure;
    ret = interface->Associate(cw->network, password ? std::optional<std::string>(*password) : std::nullopt,
                               &failure);
    if (failure && error) *error = NSError{failure->domain, failure->code, failure->description};
  }
  KVLOGI(NC_TAG, "connect network({}), ret = {}", *ssid, ret);
  return ret;
}

std::string CoreWlanWifi::GetSsid() {
  auto interface = platform::wifi::DefaultWifiInterface();
  return interface ? interface->Ssid() : std::string();
}

void CoreWlanWifi::DisconnectWifi() {
  KVLOGI(NC_TAG, "disconnectWifi");
  if (auto interface = platform::wifi::DefaultWifiInterface()) interface->Disassociate();
}

void CoreWlanWifi::Cancel() {}

std::string CoreWlanWifi::GetName() { return "CoreWlanWifi"; }

wlan::WlanInfo CoreWlanWifi::GetCurrentWlanInfo() {
  wlan::WlanInfo info;
  auto interface = platform::wifi::DefaultWifiInterface();
  if (!interface) return info;
  info.ssid = interface->Ssid();
  const std::string bssid = interface->Bssid();
  if (!bssid.empty()) info.bssid = utils::ConvertMacAddress(bssid);
  info.rssi = interface->Rssi();
  info.channel = interface->CurrentChannel().number;
  info.channel_flags = 0;
  return info;
}
