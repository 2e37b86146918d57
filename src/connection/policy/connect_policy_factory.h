// Makes the connect policy of one request; KVS_CONNECT_POLICY "only_p2p"
// leaves it only the peer-to-peer way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "connection/device_info.h"
#include "connection/policy/promiscuous_policy/promiscuous_policy.h"

class SdkObj;

namespace connection {

class ConnectPolicyFactory {
 public:
  static ConnectPolicyFactory& GetInstance();

  std::shared_ptr<PromiscuousPolicy> GetPromiscuousPolicy(const std::string& code,
                                                          const std::vector<DeviceInfo>& lan_devices,
                                                          const std::vector<DeviceInfo>& near_devices,
                                                          std::weak_ptr<SdkObj> sdk);
  std::shared_ptr<PromiscuousPolicy> GetPromiscuousPolicy(const DeviceInfo& device, std::weak_ptr<SdkObj> sdk);
  void ReadEnv(std::shared_ptr<PromiscuousPolicy> policy);
};

}  // namespace connection
