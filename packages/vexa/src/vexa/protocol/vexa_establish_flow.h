// Client side of session establishment over a half session's flow pipe:
// handshake, brand check, authentication policy, handshake reply, key
// exchange and service launch. The handler hears the outcome once. Runs on
// the Core unit.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/executor/life.h"
#include "vexa/protocol/establish_helper.h"
#include "vexa/protocol/step_chain.h"

namespace vexa {

class HalfSession;
class SecurityManager;
class ServiceManager;
class SessionManager;

// The peer's addresses for the multipath line: the connected address once,
// at the front, then the others in their order.
std::vector<std::string> MultiPathAddresses(const std::string& connected, const std::vector<std::string>& addresses);

class VexaEstablishFlow : public v1::Life {
 public:
  class IHandler {
   public:
    virtual ~IHandler() = default;
    // id is the session id on success (ec 0), empty on failure.
    virtual void OnEstablished(const std::string& id, std::error_code ec) = 0;
  };

  using Message = std::pair<MessageId, nlohmann::json>;
  using Next = std::function<void(Message)>;

  VexaEstablishFlow(SessionManager& sessionManager, ServiceManager& serviceManager,
                    SecurityManager& securityManager);
  // Closes the half session if it still lives.
  ~VexaEstablishFlow() override;
  VexaEstablishFlow(const VexaEstablishFlow&) = delete;
  VexaEstablishFlow& operator=(const VexaEstablishFlow&) = delete;

  // Sends the handshake request and arms its receive; the rest follows in
  // receive callbacks.
  void EstablishClient(std::shared_ptr<HalfSession> session, std::shared_ptr<IHandler> handler);

 private:
  std::error_code ClientRequestHandShake(Next next, Message message);
  std::error_code ClientHandleBrandAuthReply(Next next, Message message);
  std::error_code ClientHandleAuthReply(Next next, Message message);
  std::error_code ClientHandleHandShakeReply(Next next, Message message);
  std::error_code ClientRequestKeyExchange(Next next, Message message);
  std::error_code ClientHandleKeyExchangeReply(Next next, Message message);
  std::error_code ClientRequestServiceLaunch(Next next, Message message);
  std::error_code ClientHandleServiceLaunchReply(Next next, Message message);
  std::error_code CallBackSuccess(Next next, Message message);
  void CallBackFail(std::error_code ec);
  // Arms the flow pipe's one-shot receive; the message goes to next.
  void Receive(HalfSession& session, Next next, std::chrono::milliseconds timeout);

  SessionManager& session_manager_;
  ServiceManager& service_manager_;
  SecurityManager& security_manager_;
  bool brand_authenticated_ = false;
  // A valid reply came while both list the unified channel, and this side
  // has not switched to V2 packets yet.
  bool peer_switched_ = false;
  std::weak_ptr<HalfSession> session_;
  std::shared_ptr<IHandler> handler_;
};

}  // namespace vexa
