#include "vexa/protocol/vexa_establish_flow.h"

#include <algorithm>
#include <vector>

#include "kvlog/log_fmt.h"
#include "vexa/base/config.h"
#include "vexa/base/error_code.h"
#include "vexa/base/version.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/station.h"
#include "vexa/network/udc/flow_pipe.h"
#include "vexa/protocol/half_session.h"
#include "vexa/protocol/intersection.h"
#include "vexa/protocol/security_manager.h"
#include "vexa/protocol/service_manager.h"
#include "vexa/protocol/session_manager.h"

namespace vexa {

namespace {

using nlohmann::json;

std::error_code Code(Errc errc) { return make_error_code(errc); }

bool IsSupportedMethod(const std::string& method) {
  const auto methods = v1::Config::GetSupportedEncryptMethods();
  return std::find(methods.begin(), methods.end(), method) != methods.end();
}

}  // namespace

std::vector<std::string> MultiPathAddresses(const std::string& connected, const std::vector<std::string>& addresses) {
  std::vector<std::string> out{connected};
  for (const auto& address : addresses) {
    if (address != connected) out.push_back(address);
  }
  return out;
}

VexaEstablishFlow::VexaEstablishFlow(SessionManager& sessionManager, ServiceManager& serviceManager,
                                     SecurityManager& securityManager)
    : session_manager_(sessionManager), service_manager_(serviceManager), security_manager_(securityManager) {}

VexaEstablishFlow::~VexaEstablishFlow() {
  if (auto session = session_.lock()) {
    const auto remote = session->GetRemoteEndpoint();
    session.reset();
    session_manager_.Close(remote);
  }
}

void VexaEstablishFlow::EstablishClient(std::shared_ptr<HalfSession> session, std::shared_ptr<IHandler> handler) {
  if (!session) {
    if (handler) handler->OnEstablished("", Code(Errc::kSessionNotFound));
    return;
  }
  session_ = session;
  handler_ = std::move(handler);
  session->GetStation()->SetCloseDownNotify(Guard([this](const std::error_code& ec) { CallBackFail(ec); }));
  session->GetFlowPipe()->SetErrorHandler(Guard([this](const std::error_code& ec) { CallBackFail(ec); }));
  session_manager_.Add(std::move(session));

  using Chain = StepChain<Message>;
  auto step = [this](std::error_code (VexaEstablishFlow::*method)(Next, Message)) -> Chain::Step {
    return Guard<std::error_code>([this, method](Next next, Message message) {
      return (this->*method)(std::move(next), std::move(message));
    });
  };
  auto encrypted = Guard<bool>([this] {
    auto s = session_.lock();
    return s && !s->GetCipher().method.empty();
  });

  Chain chain;
  chain.AddStep(step(&VexaEstablishFlow::ClientRequestHandShake))
      .AddStep(step(&VexaEstablishFlow::ClientHandleBrandAuthReply))
      .AddStep(step(&VexaEstablishFlow::ClientHandleAuthReply))
      .AddStep(step(&VexaEstablishFlow::ClientHandleHandShakeReply))
      .AddStep(step(&VexaEstablishFlow::ClientRequestKeyExchange), encrypted)
      .AddStep(step(&VexaEstablishFlow::ClientHandleKeyExchangeReply), encrypted)
      .AddStep(step(&VexaEstablishFlow::ClientRequestServiceLaunch))
      .AddStep(step(&VexaEstablishFlow::ClientHandleServiceLaunchReply))
      .AddStep(step(&VexaEstablishFlow::CallBackSuccess))
      .SetFailureHandler(Guard([this](std::error_code ec) { CallBackFail(ec); }));
  chain();
}

void VexaEstablishFlow::Receive(HalfSession& session, Next next, std::chrono::milliseconds timeout) {
  auto& pipe = session.GetFlowPipe();
  if (!pipe) return;
  pipe->Recv(Guard([next = std::move(next)](std::pair<MessageId, const json&> message) {
               next(Message(message.first, message.second));
             }),
             timeout);
}

std::error_code VexaEstablishFlow::ClientRequestHandShake(Next next, Message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);

  HandShakeRequest request;
  request.uuid = s->GetUuid();
  request.version_name = GetVersionName();
  request.features = s->GetSupportedFeatures();
  request.heart_beat_timeout = static_cast<uint32_t>(s->GetMaxPermissibleDownTime().count());
  for (const auto& id : service_manager_.GetAllServices()) {
    request.services.push_back(service_manager_.GetServiceInfo(id));
  }
  bool wait = false;
  for (const auto& name : security_manager_.GetAuthPolicies()) {
    auto policy = security_manager_.CreateAuthPolicyForClient(name, s->GetUuid());
    if (!policy) continue;
    request.auth_policies[name] = policy->MakeRequest();
    if (!wait) wait = policy->NeedWaitWhenHandleRequest();
  }
  request.client_public_key = s->GetSecretKeyClient().GetClientPublicKey();
  request.supported_encrypt_methods = v1::Config::GetSupportedEncryptMethods();
  if (auto brand = v1::Config::GetBrandInfo()) request.brand_info = *brand;

  s->GetFlowPipe()->Send(MessageId::kShakeHandRequest, Dump(request));
  Receive(*s, std::move(next),
          wait ? v1::Config::GetEstablishUserWaitTimeout() : v1::Config::GetEstablishTimeout());
  KVLOGI("VEXA", "ShakeHand: send handshake request");
  return Code(Errc::kOk);
}

std::error_code VexaEstablishFlow::ClientHandleBrandAuthReply(Next next, Message message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);
  if (message.first != MessageId::kBrandAuthReply) {
    s.reset();
    next(std::move(message));
    return Code(Errc::kOk);
  }

  BrandAuthReply reply;
  if (!Parse(message.second, reply)) return Code(Errc::kIllegalMessage);
  const BrandInfo& brand = reply.brand;
  bool verdict = reply.result;
  if (auto checker = v1::Config::GetBrandChecker()) {
    if (!checker(brand)) verdict = false;
  }
  if (!verdict) {
    KVLOGW("VEXA", "brand auth failed: [brand_camp: {}, brand_name: {}]", brand.brand_camp, brand.brand_name);
    return Code(Errc::kBrandAuthFailed);
  }
  brand_authenticated_ = true;
  s->GetFlowPipe()->Send(MessageId::kBrandAuthResult, json{{"authResult", true}});
  Receive(*s, std::move(next), v1::Config::GetEstablishTimeout());
  return Code(Errc::kOk);
}

std::error_code VexaEstablishFlow::ClientHandleAuthReply(Next next, Message message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);
  if (message.first != MessageId::kShakeHandResponse) {
    KVLOGE("VEXA", "Wrong message id {}", static_cast<uint32_t>(message.first));
    return Code(Errc::kUnknownMessage);
  }
  HandShakeReply reply;
  if (!Parse(message.second, reply)) return Code(Errc::kIllegalMessage);
  // The receiver reads V2 packets from its reply on when both list the
  // unified channel. Until ClientHandleHandShakeReply switches, a failure
  // switches first, or the receiver cannot read the Error frame.
  const auto common = Intersection(reply.features, s->GetSupportedFeatures());
  peer_switched_ = std::find(common.begin(), common.end(), "unified_data_channel") != common.end();

  auto policy = security_manager_.CreateAuthPolicyForClient(reply.auth_policy_name, s->GetUuid());
  if (!policy) return Code(Errc::kUnsupportedAuthPolicy);
  IAuthPolicy* raw = policy.get();
  s->SetAuthPolicy(std::move(policy));
  s.reset();
  raw->HandleReply(reply.auth_policy_content,
                   Guard([next = std::move(next), message = std::move(message)](std::error_code ec) {
                     if (!ec) {
                       next(message);
                     } else {
                       next(Message(MessageId::kError, Dump(ec)));
                     }
                   }));
  return Code(Errc::kOk);
}

std::error_code VexaEstablishFlow::ClientHandleHandShakeReply(Next next, Message message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);
  if (message.first == MessageId::kError) return v1::FlowPipe::ReadErrorCode(message.second);
  if (message.first != MessageId::kShakeHandResponse) {
    KVLOGE("VEXA", "Wrong message id {}", static_cast<uint32_t>(message.first));
    return Code(Errc::kUnknownMessage);
  }
  HandShakeReply reply;
  if (!Parse(message.second, reply)) return Code(Errc::kIllegalMessage);
  // An unknown method would leave the session with ciphers that do nothing.
  if (!reply.server_public_key.empty() && !reply.crypto_method.empty() && !IsSupportedMethod(reply.crypto_method)) {
    KVLOGE("VEXA", "Unsupported crypto method: {}", reply.crypto_method);
    return Code(Errc::kIllegalMessage);
  }

  session_manager_.Reserve(reply.uuid);
  s->SetId(reply.uuid);
  s->SetPartnerFeatures(reply.features);

  auto station = s->GetStation();
  const auto remote = station->GetRemoteEndpoint();
  const auto addresses = MultiPathAddresses(remote.first, reply.addresses);

  if (s->IsEnabled("multi_path")) {
    station->CreateMainChannel(CreateMpLine(addresses, reply.udp_port, reply.multi_path_conv));
  } else {
    station->CreateChannel(1, CreateUdpLine(remote.first, reply.udp_port));
  }
  if (s->IsEnabled("unified_data_channel")) station->ChangeToV2Packet(brand_authenticated_);
  peer_switched_ = false;
  station->CreateHeartBeat(1, reply.heart_beat_pid);
  station->SetMaxPermissibleDownTime(s->GetMaxPermissibleDownTime());
  if (reply.repairman_pid != 0) station->CreateRepaireman(0, reply.repairman_pid, true);
  s->Pair(reply.services);

  if (!reply.server_public_key.empty()) {
    s->GetSecretKeyClient().SetServerPublicKey(reply.server_public_key);
    s->GetCipher().method = reply.crypto_method;
  }
  KVLOGI("VEXA", "Crypto method: {}", s->GetCipher().method);
  s.reset();
  next(Message());
  return Code(Errc::kOk);
}

std::error_code VexaEstablishFlow::ClientRequestKeyExchange(Next next, Message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);
  KeyExchangeRequest request;
  request.client_sign = s->GetSecretKeyClient().GetClientSign();
  if (request.client_sign.empty()) {
    KVLOGE("VEXA", "client sign is empty");
    return Code(Errc::kSignatureGenerationFailed);
  }
  s->GetFlowPipe()->Send(MessageId::kExchangeKeyRequest, Dump(request));
  Receive(*s, std::move(next), v1::Config::GetEstablishTimeout());
  return Code(Errc::kOk);
}

std::error_code VexaEstablishFlow::ClientHandleKeyExchangeReply(Next next, Message message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);
  if (message.first != MessageId::kExchangeKeyResponse) {
    KVLOGE("VEXA", "Wrong message id {}", static_cast<uint32_t>(message.first));
    return Code(Errc::kUnknownMessage);
  }
  KeyExchangeReply reply;
  if (!Parse(message.second, reply)) return Code(Errc::kIllegalMessage);
  auto& client = s->GetSecretKeyClient();
  if (!client.VerifySign(reply.server_sign)) return Code(Errc::kSignatureVerifyFailed);
  auto& cipher = s->GetCipher();
  cipher.key = client.GetSecretKey();
  cipher.iv = client.GetSecretIv();
  if (s->IsEnabled("crypto")) s->GetFlowPipe()->EnableCrypto(cipher);
  s.reset();
  next(Message());
  return Code(Errc::kOk);
}

std::error_code VexaEstablishFlow::ClientRequestServiceLaunch(Next next, Message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);
  const auto launch = s->Init(ConnectPolicy{0});
  const ServiceLaunchRequest request(launch.begin(), launch.end());
  s->GetFlowPipe()->Send(MessageId::kLaunchServiceRequest, Dump(request));
  Receive(*s, std::move(next), v1::Config::GetEstablishTimeout());
  KVLOGI("VEXA", "[{}] RequestServiceLaunch: send launch service request", s->GetId());
  return Code(Errc::kOk);
}

std::error_code VexaEstablishFlow::ClientHandleServiceLaunchReply(Next next, Message message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);
  if (message.first != MessageId::kLaunchServiceResponse) {
    KVLOGE("VEXA", "Wrong message id {}", static_cast<uint32_t>(message.first));
    return Code(Errc::kUnknownMessage);
  }
  ServiceLaunchReply reply;
  if (!Parse(message.second, reply)) return Code(Errc::kIllegalMessage);
  s->Setup(reply);
  s.reset();
  next(Message());
  return Code(Errc::kOk);
}

std::error_code VexaEstablishFlow::CallBackSuccess(Next, Message) {
  auto s = session_.lock();
  if (!s) return Code(Errc::kSessionNotFound);
  const std::string id = s->GetId();
  // A half session no longer held by the manager makes no session.
  if (!session_manager_.Finish(std::move(s))) return Code(Errc::kSessionNotFound);
  session_.reset();
  if (auto handler = std::move(handler_)) handler->OnEstablished(id, Code(Errc::kOk));
  return Code(Errc::kOk);
}

void VexaEstablishFlow::CallBackFail(std::error_code ec) {
  auto s = session_.lock();
  if (!s) return;
  // Value 0 means success to the handler; a failure never carries it.
  if (!ec) ec = Code(Errc::kUnknownError);
  const auto remote = s->GetRemoteEndpoint();
  if (ec == Code(Errc::kEstablishTimeout)) {
    const auto connected = s->IsConnected();
    if (connected && !*connected) ec = Code(Errc::kSocketConnectTimeout);
  }
  if (peer_switched_) {
    peer_switched_ = false;
    s->GetStation()->ChangeToV2Packet(brand_authenticated_);
  }
  if (auto& pipe = s->GetFlowPipe()) pipe->Send(MessageId::kError, Dump(ec));
  session_.reset();
  s.reset();
  session_manager_.Close(remote);
  if (auto handler = std::move(handler_)) handler->OnEstablished("", ec);
}

}  // namespace vexa
