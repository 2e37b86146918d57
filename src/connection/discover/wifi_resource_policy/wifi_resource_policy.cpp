#include "connection/discover/wifi_resource_policy/wifi_resource_policy.h"

#include <algorithm>

#include "kvlog/log_fmt.h"
#include "mac/wlan.h"
#include "utils/log_tag.h"

namespace connection {

using utils::kLogTag;

bool WifiResource::ApplySystemResource() { return mgr_->ApplySystemResource(name_); }

bool WifiResource::ReleaseSystemResource() { return mgr_->ReleaseSystemResource(name_); }

bool WifiResourceMgr::Init(const std::vector<WifiResourcePolicy>& policies) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (initialized_) return false;
  if (policies.empty()) {
    KVLOGE(kLogTag, "policys size must > 0");
    return false;
  }
  std::vector<std::shared_ptr<WifiResource>> resources;
  for (const auto& policy : policies) {
    if (policy.name.empty()) return false;
    resources.push_back(std::make_shared<WifiResource>(this, policy.name));
  }
  policies_ = policies;
  std::stable_sort(policies_.begin(), policies_.end(),
                   [](const WifiResourcePolicy& a, const WifiResourcePolicy& b) { return a.priority > b.priority; });
  resources_ = std::move(resources);
  current_ = policies_.front();
  count_ = 0;
  initialized_ = true;
  return true;
}

std::shared_ptr<WifiResource> WifiResourceMgr::GetResource(std::string name) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& resource : resources_) {
    if (resource->Name() == name) return resource;
  }
  KVLOGE(kLogTag, "not found resource");
  return nullptr;
}

bool WifiResourceMgr::ApplySystemResource(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!initialized_ || applied_) return false;
  if (count_ == current_.quota) {
    auto it = std::find_if(policies_.begin(), policies_.end(),
                           [&](const WifiResourcePolicy& p) { return p.name == current_.name; });
    if (it == policies_.end()) {
      KVLOGE(kLogTag, "somethings error");
      return false;
    }
    ++it;
    current_ = it == policies_.end() ? policies_.front() : *it;
    count_ = 0;
  }
  if (name == current_.name && count_ < current_.quota) {
    applied_ = true;
    ++count_;
    KVLOGT(kLogTag, "({})apply wifi system resource success", name);
    return true;
  }
  return false;
}

bool WifiResourceMgr::ReleaseSystemResource(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!applied_ || name != current_.name) return false;
  KVLOGT(kLogTag, "({})release wifi system resource success", name);
  applied_ = false;
  return true;
}

wlan::Wlan& GlobalWifiObj() {
  static wlan::Wlan kWifiConnector;
  return kWifiConnector;
}

}  // namespace connection
