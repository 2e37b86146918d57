// A session while it is being established: owns the station (channel 0 is
// the TCP line), the flow pipe on message pipe 1, the key agreement, the
// negotiated cipher, the feature lists, the chosen authentication policy and
// the pairing of local and remote services. Used on the Core unit only.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vexa/context/cipher.h"
#include "vexa/context/context_impl.h"
#include "vexa/modules/ecdhe/secret_key_client.h"
#include "vexa/modules/ecdhe/secret_key_server.h"
#include "vexa/protocol/auth_policy.h"
#include "vexa/protocol/intersection.h"
#include "vexa/protocol/service_filter.h"
#include "vexa/protocol/service_info.h"

namespace vexa {

class ServiceManager;
class Station;

namespace v1 {
class FlowPipe;
class ILine;
}  // namespace v1

class HalfSession {
 public:
  // Call on an executor's Core (or Io) thread: builds the station there.
  HalfSession(const std::string& uuid, ServiceManager& serviceManager, std::unique_ptr<v1::ILine>&& line);
  // Stops the services initialised but never launched.
  ~HalfSession();
  HalfSession(const HalfSession&) = delete;
  HalfSession& operator=(const HalfSession&) = delete;

  void SetId(const std::string& id);
  std::string GetId() const;
  std::string GetUuid() const;

  // Enabled features: the sorted intersection with the supported list.
  void SetPartnerFeatures(const std::vector<std::string>& peerFeatures);
  std::vector<std::string> GetSupportedFeatures() const;
  bool IsEnabled(const std::string& feature) const;

  void SetMaxPermissibleDownTime(std::chrono::milliseconds time);
  std::chrono::milliseconds GetMaxPermissibleDownTime() const;

  // Set by the connector when the TCP connect completes; null until then.
  void SetConnected(std::shared_ptr<bool> connected);
  std::shared_ptr<bool> IsConnected() const;

  // Takes ownership; a previous policy is destroyed.
  void SetAuthPolicy(std::unique_ptr<IAuthPolicy> policy);

  // The station's current remote endpoint (address, port).
  std::pair<std::string, uint16_t> GetRemoteEndpoint() const;
  std::shared_ptr<Station> GetStation() const;
  std::unique_ptr<v1::FlowPipe>& GetFlowPipe();
  SecretKeyClient& GetSecretKeyClient();
  v1::Cipher& GetCipher();
  ServiceManager& GetServiceManager() const;
  const ServiceFilter& GetServiceFilter() const;

  // Gives the peer's services to the filter; true when any pair was made.
  bool Pair(const std::vector<ServiceInfo>& remoteServices);
  // Initialises the paired services; partner service id -> launch text.
  std::map<std::string, std::string> Init(ConnectPolicy policy);
  // Sets up the services the peer launched; returns the ids set up.
  std::set<std::string> Setup(const std::map<std::string, std::string>& launched);

 private:
  std::string uuid_;
  ServiceManager& service_manager_;
  std::string id_;
  std::vector<std::string> supported_features_;
  std::vector<std::string> enabled_features_;
  std::shared_ptr<Station> station_;
  std::unique_ptr<v1::FlowPipe> flow_pipe_;
  std::unique_ptr<IAuthPolicy> auth_policy_;
  std::chrono::milliseconds max_permissible_down_time_{0};
  std::shared_ptr<bool> connected_;
  SecretKeyClient secret_key_client_;
  SecretKeyServer secret_key_server_;
  v1::Cipher cipher_;
  ServiceFilter service_filter_;
};

}  // namespace vexa
