// Pairs the local services of a half session with the peer's and records
// which of them were initialised and launched.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/protocol/service_info.h"

namespace vexa {

class ServiceFilter {
 public:
  // An entry whose id is already present is dropped.
  void AddLocalService(const ServiceInfo& info);
  // A peer entry without id whose partner id names a local service gets that
  // service's partner id; then pairs.
  void SetRemoteServices(const std::vector<ServiceInfo>& services);
  void Pair();

  std::vector<std::string> GetCommonFeatures(const std::string& serviceId) const;
  nlohmann::json GetLocalConfigInfo(const std::string& partnerId) const;
  nlohmann::json GetRemoteConfigInfo(const std::string& serviceId) const;

  void SetInitializedSet(const std::set<std::string>& ids);
  void SetLaunchedSet(const std::set<std::string>& ids);
  std::set<std::string> GetPairedSet() const;
  std::set<std::string> GetLaunchedSet() const;
  // Initialised but not launched.
  std::set<std::string> GetUnlaunchedSet() const;

 private:
  std::set<ServiceInfo> local_;
  std::set<ServiceInfo> remote_;
  std::set<std::string> paired_;
  std::set<std::string> initialized_;
  std::set<std::string> launched_;
};

}  // namespace vexa
