#include "vexa/protocol/service_filter.h"

#include <algorithm>
#include <iterator>

#include <fmt/ranges.h>

#include "kvlog/log_fmt.h"
#include "vexa/protocol/intersection.h"

namespace vexa {

void ServiceFilter::AddLocalService(const ServiceInfo& info) { local_.insert(info); }

void ServiceFilter::SetRemoteServices(const std::vector<ServiceInfo>& services) {
  for (ServiceInfo info : services) {
    if (info.id.empty()) {
      for (const auto& local : local_) {
        if (local.id == info.partnerId) {
          info.id = local.partnerId;
          break;
        }
      }
    }
    remote_.insert(std::move(info));
  }
  Pair();
}

void ServiceFilter::Pair() {
  for (const auto& local : local_) {
    for (const auto& remote : remote_) {
      if (local.partnerId == remote.id) paired_.insert(local.id);
    }
  }
  KVLOGI("VEXA", "Paired services: {}", paired_);
}

std::vector<std::string> ServiceFilter::GetCommonFeatures(const std::string& serviceId) const {
  std::vector<std::string> mine;
  std::vector<std::string> theirs;
  ServiceInfo key;
  key.id = serviceId;
  if (auto it = local_.find(key); it != local_.end()) mine = it->features;
  for (const auto& remote : remote_) {
    if (remote.partnerId == serviceId) {
      theirs = remote.features;
      break;
    }
  }
  return Intersection(mine, theirs);
}

nlohmann::json ServiceFilter::GetLocalConfigInfo(const std::string& partnerId) const {
  for (const auto& local : local_) {
    if (local.partnerId == partnerId) return local.configInfo;
  }
  return nullptr;
}

nlohmann::json ServiceFilter::GetRemoteConfigInfo(const std::string& serviceId) const {
  for (const auto& remote : remote_) {
    if (remote.partnerId == serviceId) return remote.configInfo;
  }
  return nullptr;
}

void ServiceFilter::SetInitializedSet(const std::set<std::string>& ids) {
  initialized_ = ids;
  KVLOGI("VEXA", "Initialized services: {}", initialized_);
}

void ServiceFilter::SetLaunchedSet(const std::set<std::string>& ids) {
  launched_ = ids;
  KVLOGI("VEXA", "Launched services: {}", launched_);
}

std::set<std::string> ServiceFilter::GetPairedSet() const { return paired_; }

std::set<std::string> ServiceFilter::GetLaunchedSet() const { return launched_; }

std::set<std::string> ServiceFilter::GetUnlaunchedSet() const {
  std::set<std::string> out;
  std::set_difference(initialized_.begin(), initialized_.end(), launched_.begin(), launched_.end(),
                      std::inserter(out, out.end()));
  return out;
}

}  // namespace vexa
