#include "mac/wlan_factory.h"

#include <algorithm>
#include <cstdlib>

#include "mac/apple80211_wlan_wifi.h"
#include "mac/corewlan_wifi.h"
#include "mac/nc_log.h"

NSObject::~NSObject() = default;
WifiInterface::~WifiInterface() = default;
WifiInterface::IBuilder::~IBuilder() = default;

WlanFactory::WlanFactory() {
  if (std::getenv("NETWORK_CONFIGURATION_USE_APPLE80211")) {
    builders_.push_back(std::make_shared<Apple80211WlanWifi::Builder>());
  } else if (std::getenv("NETWORK_CONFIGURATION_USE_COREWLAN")) {
    builders_.push_back(std::make_shared<CoreWlanWifi::Builder>());
  } else {
    builders_.push_back(std::make_shared<Apple80211WlanWifi::Builder>());
    builders_.push_back(std::make_shared<CoreWlanWifi::Builder>());
  }
}

WlanFactory::WlanFactory(std::vector<std::shared_ptr<WifiInterface::IBuilder>> builders)
    : builders_(std::move(builders)) {}

std::unique_ptr<WifiInterface> WlanFactory::Create() {
  std::vector<std::pair<int, std::shared_ptr<WifiInterface::IBuilder>>> ranked;
  for (const auto& builder : builders_) {
    if (builder) ranked.emplace_back(builder->GetPriority(), builder);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
  for (const auto& entry : ranked) {
    if (entry.first < 0) return nullptr;
    const std::string name = entry.second->GetName();
    std::unique_ptr<WifiInterface> wifi = entry.second->Build();
    if (wifi && wifi->Init()) {
      KVLOGI(NC_TAG, "create {} wifi", name);
      return wifi;
    }
    KVLOGW(NC_TAG, "fail to create {} wifi", name);
    wifi.reset();
  }
  KVLOGE(NC_TAG, "no wifi avaliable!!!");
  return nullptr;
}
