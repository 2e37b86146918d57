#include "mac/apple80211_wlan_wifi.h"

#include <algorithm>

#include "mac/apple80211_wlan_wifi_impl.h"
#include "mac/nc_log.h"
#include "mac/utils/utils.h"
#include "platform/wifi/wifi_clock.h"
#include "platform/wifi/wifi_device.h"

namespace {

base::scoped_nsobject<NSObject> WrapAer(std::shared_ptr<AERNetwork> network) {
  return base::scoped_nsobject<NSObject>(std::static_pointer_cast<NSObject>(std::move(network)));
}

wlan::ApInfo AerApInfo(const AERNetwork& network) {
  wlan::ApInfo ap;
  ap.ssid = network.ssid().value_or("");
  ap.bssid = utils::ConvertMacAddress(network.bssid().value_or(""));
  ap.rssi = static_cast<int32_t>(network.rssiValue());
  ap.beacon_interval = 0;
  plist_t record = network.scanRecord();
  plist_t flags = plist_dict_get_item(record, "CHANNEL_FLAGS");
  if (aer::IsNumberOrText(flags)) {
    ap.channel = static_cast<int32_t>(network.channelNumber());
    ap.channel_flags = static_cast<int32_t>(aer::IntegerValue(flags));
  }
  plist_t ie = plist_dict_get_item(record, "IE");
  if (ie && plist_get_node_type(ie) == PLIST_DATA) {
    uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(ie, &length);
    if (bytes && length > 0) ap.ie_data.assign(bytes, bytes + length);
  }
  return ap;
}

}  // namespace

// ---- the private part ----

Apple80211WlanWifi::Apple80211WlanWifiImpl::Apple80211WlanWifiImpl() = default;

Apple80211WlanWifi::Apple80211WlanWifiImpl::~Apple80211WlanWifiImpl() {
  client.reset();
  network_ages.clear();
  remembered_networks.reset();
}

bool Apple80211WlanWifi::Apple80211WlanWifiImpl::Init() {
  bool failed = false;
  client = AERWiFiClient::initWithErrorHandler([&failed](const NSError& error) {
    if (!error.description.empty()) {
      NC_LOG_AS(Loge, "Init_block_invoke", "init error(code = {}, description = {})", error.code,
                error.description);
    }
    failed = true;
  });
  initialized = client != nullptr && !failed;
  NC_LOG_AS(Logi, "Init", "init finished");
  return initialized;
}

void Apple80211WlanWifi::Apple80211WlanWifiImpl::ScanWifi(std::vector<wlan::ApInfo>& list, int channel) {
  NC_LOG_AS(Logi, "ScanWifi", "start scan wifi, channel = {}", channel);
  std::optional<AERNetworkList> networks;
  if (client) networks = client->scanForNetworksForChannel(channel);
  MergeNetworks(list, networks);
  NC_LOG_AS(Logi, "ScanWifi", "end scan wifi, size = {}", list.size());
}

void Apple80211WlanWifi::Apple80211WlanWifiImpl::Scan5GHzWifi(std::vector<wlan::ApInfo>& list) {
  NC_LOG_AS(Logi, "Scan5GHzWifi", "start scan 5ghz wifi");
  std::optional<AERNetworkList> networks;
  if (client) networks = client->scanFor5GHzNetworks();
  MergeNetworks(list, networks);
  NC_LOG_AS(Logi, "Scan5GHzWifi", "end scan 5ghz wifi, size = {}", list.size());
}

void Apple80211WlanWifi::Apple80211WlanWifiImpl::MergeNetworks(std::vector<wlan::ApInfo>& list,
                                                               const std::optional<AERNetworkList>& networks) {
  NC_LOG_AS(Logi, "MergeNetworks", "start merge networks");
  AERNetworkList seen;
  if (networks) {
    for (const auto& n : *networks) {
      if (n && n->bssid() && !n->bssid()->empty()) seen.push_back(n);
    }
  }
  AERNetworkList working;
  {
    std::lock_guard<std::mutex> lock(remembered_lock);
    if (remembered_networks) working = *remembered_networks;
  }
  if (!seen.empty()) {
    NC_LOG_AS(Logi, "MergeNetworks", "merge networks successfully, size = {}", seen.size());
    for (const auto& n : seen) {
      const std::string& key = *n->bssid();
      if (network_ages.find(key) == network_ages.end()) {
        working.push_back(n);
      } else {
        auto it = std::find_if(working.rbegin(), working.rend(),
                               [&key](const std::shared_ptr<AERNetwork>& r) { return r->bssid() == key; });
        if (it != working.rend()) *it = n;
      }
      network_ages[key] = lifetime + 1;
    }
  } else {
    NC_LOG_AS(Logi, "MergeNetworks", "search unsuccessfully, results is empty");
  }
  std::vector<std::string> expired;
  for (auto it = network_ages.begin(); it != network_ages.end();) {
    const bool expires = it->second <= 1;
    --it->second;
    if (expires) {
      expired.push_back(it->first);
      it = network_ages.erase(it);
    } else {
      ++it;
    }
  }
  working.erase(std::remove_if(working.begin(), working.end(),
                               [&expired](const std::shared_ptr<AERNetwork>& r) {
                                 return r->bssid() &&
                                        std::find(expired.begin(), expired.end(), *r->bssid()) != expired.end();
                               }),
                working.end());
  {
    std::lock_guard<std::mutex> lock(remembered_lock);
    remembered_networks = std::move(working);
  }
  list.clear();
  for (const auto& n : seen) {
    list.push_back(AerApInfo(*n));
    NC_LOG_AS(Logd, "MergeNetworks", "merge a network ({}), channel = {}", list.back().ssid, list.back().channel);
  }
  NC_LOG_AS(Logi, "MergeNetworks", "end merge networks, size = {}", list.size());
}

base::scoped_nsobject<NSObject> Apple80211WlanWifi::Apple80211WlanWifiImpl::MatchCacheNetwork(
    const wlan::WlanInfo& info) {
  if (info.ssid.empty()) return {};
  AERNetworkList copy;
  {
    std::lock_guard<std::mutex> lock(remembered_lock);
    if (remembered_networks) copy = *remembered_networks;
  }
  for (const auto& n : copy) {
    if (n->ssid() == info.ssid) return WrapAer(n);
  }
  return {};
}

base::scoped_nsobject<NSObject> Apple80211WlanWifi::Apple80211WlanWifiImpl::ScanNetwork(const wlan::WlanInfo& info) {
  NC_LOG_AS(Logi, "ScanNetwork", "start to scan network ({},{})", info.ssid, info.channel);
  auto clock = platform::wifi::GetClock();
  const auto start = clock->Now();
  std::shared_ptr<AERNetwork> found;
  for (;;) {
    std::optional<AERNetworkList> result;
    if (client) {
      result = client->scanForNetworksWithName(&info.ssid, info.channel, info.channel_flags,
                                               [&info](const NSError& error) {
                                                 NC_LOG_AS(Logi, "ScanNetwork_block_invoke",
                                                           "scan ({},{}) failed, error = {}", info.ssid,
                                                           info.channel, error.description);
                                               });
    }
    if (result) {
      for (const auto& n : *result) {
        if (n->ssid() == info.ssid) {
          found = n;
          break;
        }
      }
    }
    if (found) break;
    clock->SleepFor(scan_retry_pause);
    if (clock->Now() - start >= scan_window) break;
  }
  NC_LOG_AS(Logi, "ScanNetwork", "end to scan network ({},{}), ret = {}", info.ssid, info.channel,
            found != nullptr);
  return found ? WrapAer(found) : base::scoped_nsobject<NSObject>();
}

bool Apple80211WlanWifi::Apple80211WlanWifiImpl::ConnectNetwork(base::scoped_nsobject<NSObject> network,
                                                                const NSString* ssid, const NSString* password,
                                                                std::optional<NSError>* error) {
  auto* aer_network = dynamic_cast<AERNetwork*>(network.get());
  if (!ssid || ssid->empty() || !aer_network || !client) return false;
  NC_LOG_AS(Logi, "ConnectNetwork", "start connect network({})", *ssid);
  const bool ret = client->associateToNetwork(*aer_network, password, [&](const NSError& e) {
    if (error) *error = e;
    NC_LOG_AS(Logi, "ConnectNetwork_block_invoke", "connect {} failed, error = {}", *ssid, e.description);
  });
  NC_LOG_AS(Logi, "ConnectNetwork", "connect network({}), ret = {}", *ssid, ret);
  return ret;
}

std::string Apple80211WlanWifi::Apple80211WlanWifiImpl::GetSsid() {
  if (!client) return {};
  return client->ssidName().value_or("");
}

void Apple80211WlanWifi::Apple80211WlanWifiImpl::DisconnectWifi() {
  NC_LOG_AS(Logi, "DisconnectWifi", "disconnectWifi");
  if (client) client->disassociate();
}

wlan::WlanInfo Apple80211WlanWifi::Apple80211WlanWifiImpl::GetCurrentWlanInfo() {
  wlan::WlanInfo info;
  if (auto interface = platform::wifi::DefaultWifiInterface()) {
    info.ssid = interface->Ssid();
    info.rssi = interface->Rssi();
    info.channel = interface->CurrentChannel().number;
  }
  info.bssid = utils::ConvertMacAddress(client ? client->bSsid() : "00:00:00:00:00:00");
  info.password.clear();
  info.channel_flags = 0;
  return info;
}

// ---- the back end ----

std::string Apple80211WlanWifi::Builder::GetName() { return "Apple80211Wlan"; }

int Apple80211WlanWifi::Builder::GetPriority() { return utils::Available("13.5.0.1") ? 75 : 100; }

std::unique_ptr<WifiInterface> Apple80211WlanWifi::Builder::Build() {
  return std::make_unique<Apple80211WlanWifi>(std::make_shared<Apple80211WlanWifiImpl>());
}

Apple80211WlanWifi::Apple80211WlanWifi() : impl_(std::make_shared<Apple80211WlanWifiImpl>()) {}
Apple80211WlanWifi::Apple80211WlanWifi(std::shared_ptr<Apple80211WlanWifiImpl> impl) : impl_(std::move(impl)) {}
Apple80211WlanWifi::~Apple80211WlanWifi() = default;

bool Apple80211WlanWifi::Init() { return impl_->Init(); }
void Apple80211WlanWifi::ScanWifi(std::vector<wlan::ApInfo>& list, int channel) { impl_->ScanWifi(list, channel); }
void Apple80211WlanWifi::Scan5GHzWifi(std::vector<wlan::ApInfo>& list) { impl_->Scan5GHzWifi(list); }
base::scoped_nsobject<NSObject> Apple80211WlanWifi::MatchCacheNetwork(const wlan::WlanInfo& info) {
  return impl_->MatchCacheNetwork(info);
}
base::scoped_nsobject<NSObject> Apple80211WlanWifi::ScanNetwork(const wlan::WlanInfo& info) {
  return impl_->ScanNetwork(info);
}
bool Apple80211WlanWifi::ConnectNetwork(base::scoped_nsobject<NSObject> network, const NSString* ssid,
                                        const NSString* password, std::optional<NSError>* error) {
  return impl_->ConnectNetwork(std::move(network), ssid, password, error);
}
std::string Apple80211WlanWifi::GetSsid() { return impl_->GetSsid(); }
void Apple80211WlanWifi::DisconnectWifi() { impl_->DisconnectWifi(); }
void Apple80211WlanWifi::Cancel() {}
std::string Apple80211WlanWifi::GetName() { return "Apple80211Wlan"; }
wlan::WlanInfo Apple80211WlanWifi::GetCurrentWlanInfo() { return impl_->GetCurrentWlanInfo(); }
