#include "connection/policy/connect_policy_factory.h"

#include "kvlog/log_fmt.h"
#include "orrin/utils/env/env.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace connection {

ConnectPolicyFactory& ConnectPolicyFactory::GetInstance() {
  static ConnectPolicyFactory instance;
  return instance;
}

std::shared_ptr<PromiscuousPolicy> ConnectPolicyFactory::GetPromiscuousPolicy(
    const std::string& code, const std::vector<DeviceInfo>& lan_devices, const std::vector<DeviceInfo>& near_devices,
    std::weak_ptr<SdkObj> sdk) {
  auto policy = std::make_shared<PromiscuousPolicy>(lan_devices, near_devices, code, std::move(sdk));
  ReadEnv(policy);
  return policy;
}

std::shared_ptr<PromiscuousPolicy> ConnectPolicyFactory::GetPromiscuousPolicy(const DeviceInfo& device,
                                                                                std::weak_ptr<SdkObj> sdk) {
  auto policy = std::make_shared<PromiscuousPolicy>(device, std::move(sdk));
  ReadEnv(policy);
  return policy;
}

void ConnectPolicyFactory::ReadEnv(std::shared_ptr<PromiscuousPolicy> policy) {
  const std::string value = kvs::utils::GetEnv("KVS_CONNECT_POLICY");
  KVLOGI(kLogTag, "KVS_CONNECT_POLICY: {}", value);
  if (value == "only_p2p") policy->SetConnectPolicy(PromiscuousPolicy::kOnlyP2p);
}

}  // namespace connection
