#include "vexa/protocol/half_session.h"

#include <fmt/format.h>

#include "kvlog/log_fmt.h"
#include "vexa/base/config.h"
#include "vexa/context/context.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/station/station.h"
#include "vexa/network/udc/flow_pipe.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/network/udc/unified_data_channel.h"
#include "vexa/protocol/service_manager.h"

namespace vexa {

namespace {

constexpr uint32_t kFlowPipeId = 1;
constexpr char kFlowChannelName[] = "VEXA";

}  // namespace

HalfSession::HalfSession(const std::string& uuid, ServiceManager& serviceManager, std::unique_ptr<v1::ILine>&& line)
    : uuid_(uuid),
      service_manager_(serviceManager),
      station_(std::make_shared<Station>()),
      // Both ends of the key agreement must use the same salts: the shared
      // settings, never values of this unit.
      secret_key_client_(v1::Config::GetFirstSalt(), v1::Config::GetSecondSalt()),
      secret_key_server_(v1::Config::GetFirstSalt(), v1::Config::GetSecondSalt()) {
  supported_features_ = {"random_heart_beat", "unified_data_channel", "crypto"};
  if (v1::Config::IsReconnectionEnabled()) supported_features_.emplace_back("repairman");
  if (v1::Config::IsMultiPathEnabled()) supported_features_.emplace_back("multi_path");

  station_->CreateChannel(0, std::move(line));
  {
    UnifiedDataChannel channel(station_, kFlowChannelName, kFlowChannelName);
    flow_pipe_ = std::make_unique<v1::FlowPipe>(channel.CreateMessagePipe(kFlowPipeId));
  }
  for (const auto& id : service_manager_.GetAllServices()) {
    service_filter_.AddLocalService(service_manager_.GetServiceInfo(id));
  }
}

HalfSession::~HalfSession() {
  KVLOGI("VEXA", "Close half session");
  for (const auto& id : service_filter_.GetUnlaunchedSet()) {
    service_manager_.Stop(id, id_);
  }
  flow_pipe_.reset();
  auth_policy_.reset();
  station_.reset();
}

void HalfSession::SetId(const std::string& id) { id_ = id; }
std::string HalfSession::GetId() const { return id_; }
std::string HalfSession::GetUuid() const { return uuid_; }

void HalfSession::SetPartnerFeatures(const std::vector<std::string>& peerFeatures) {
  enabled_features_ = Intersection(peerFeatures, supported_features_);
  KVLOGI("VEXA", "Enabled features: {}", fmt::join(enabled_features_, ", "));
}

std::vector<std::string> HalfSession::GetSupportedFeatures() const { return supported_features_; }

bool HalfSession::IsEnabled(const std::string& feature) const {
  for (const auto& item : enabled_features_) {
    if (item == feature) return true;
  }
  return false;
}

void HalfSession::SetMaxPermissibleDownTime(std::chrono::milliseconds time) { max_permissible_down_time_ = time; }
std::chrono::milliseconds HalfSession::GetMaxPermissibleDownTime() const { return max_permissible_down_time_; }

void HalfSession::SetConnected(std::shared_ptr<bool> connected) { connected_ = std::move(connected); }
std::shared_ptr<bool> HalfSession::IsConnected() const { return connected_; }

void HalfSession::SetAuthPolicy(std::unique_ptr<IAuthPolicy> policy) { auth_policy_ = std::move(policy); }

std::pair<std::string, uint16_t> HalfSession::GetRemoteEndpoint() const {
  if (!station_) return {};
  return station_->GetRemoteEndpoint();
}

std::shared_ptr<Station> HalfSession::GetStation() const { return station_; }
std::unique_ptr<v1::FlowPipe>& HalfSession::GetFlowPipe() { return flow_pipe_; }
SecretKeyClient& HalfSession::GetSecretKeyClient() { return secret_key_client_; }
v1::Cipher& HalfSession::GetCipher() { return cipher_; }
ServiceManager& HalfSession::GetServiceManager() const { return service_manager_; }
const ServiceFilter& HalfSession::GetServiceFilter() const { return service_filter_; }

bool HalfSession::Pair(const std::vector<ServiceInfo>& remoteServices) {
  service_filter_.SetRemoteServices(remoteServices);
  return !service_filter_.GetPairedSet().empty();
}

std::map<std::string, std::string> HalfSession::Init(ConnectPolicy policy) {
  const auto handshake_local = station_->GetLocalEndpoint(0);
  const auto handshake_remote = station_->GetRemoteEndpoint(0);
  const auto local = station_->GetLocalEndpoint();
  const auto remote = station_->GetRemoteEndpoint();

  std::map<std::string, std::string> result;
  std::set<std::string> initialized;
  for (const auto& id : service_filter_.GetPairedSet()) {
    auto features = service_filter_.GetCommonFeatures(id);
    const std::string partner = service_manager_.GetPartnerId(id);
    auto channel = IsEnabled("crypto") ? std::make_shared<UnifiedDataChannel>(station_, id, partner, cipher_)
                                       : std::make_shared<UnifiedDataChannel>(station_, id, partner);
    auto impl = std::make_shared<ContextImpl>();
    impl->local_uuid = uuid_;
    impl->remote_uuid = id_;
    impl->handshake_local_ip = handshake_local.first;
    impl->handshake_remote_ip = handshake_remote.first;
    impl->local_ip = local.first;
    impl->remote_ip = remote.first;
    impl->connect_policy = policy;
    impl->cipher = cipher_;
    impl->features = std::move(features);
    impl->local_config_info = service_filter_.GetLocalConfigInfo(partner);
    impl->remote_config_info = service_filter_.GetRemoteConfigInfo(id);
    impl->udc = std::move(channel);
    KVLOGI("VEXA",
           "local_uuid = {}, remote_uuid = {},  handshake_local_ip = {}, handshake_remote_ip = {}, local_ip = {}, "
           "remote_ip = {}",
           uuid_, id_, handshake_local.first, handshake_remote.first, local.first, remote.first);
    const std::string config = service_manager_.Init(id, id_, v1::Context(impl));
    if (!config.empty()) {
      result.emplace(partner, config);
      initialized.insert(id);
    }
  }
  service_filter_.SetInitializedSet(initialized);
  return result;
}

std::set<std::string> HalfSession::Setup(const std::map<std::string, std::string>& launched) {
  std::set<std::string> done;
  for (const auto& [key, text] : launched) {
    if (service_manager_.Setup(key, id_, text)) done.insert(key);
  }
  service_filter_.SetLaunchedSet(done);
  return done;
}

}  // namespace vexa
