// Client side of the facade: builds one TCP line, half session and establish
// flow per Connect and keeps a table of the endpoints being connected or
// connected, so one endpoint is never connected twice. Core unit only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "vexa/executor/life.h"
#include "vexa/protocol/vexa_establish_flow.h"

namespace vexa {

class SecurityManager;
class ServiceManager;
class SessionManager;

// Keeps the endpoint table current before the caller hears the result.
class ClientHandler : public VexaEstablishFlow::IHandler {
 public:
  using Bookkeeping = std::function<void(const std::string&, std::error_code)>;

  ClientHandler(Bookkeeping bookkeeping, std::shared_ptr<VexaEstablishFlow::IHandler> handler);
  void OnEstablished(const std::string& id, std::error_code ec) override;

 private:
  Bookkeeping bookkeeping_;
  std::shared_ptr<VexaEstablishFlow::IHandler> handler_;
};

class VexaClient : public v1::Life {
 public:
  using Endpoint = std::pair<std::string, uint16_t>;

  VexaClient(const std::string& uuid, SessionManager& sessionManager, ServiceManager& serviceManager,
             SecurityManager& securityManager);
  ~VexaClient() override;
  VexaClient(const VexaClient&) = delete;
  VexaClient& operator=(const VexaClient&) = delete;

  // Reaches only half sessions created afterwards.
  void SetMaxPermissibleDownTime(std::chrono::milliseconds time);
  // True when an attempt was started; the handler then hears its end once,
  // unless the attempt is cancelled.
  bool Connect(const std::string& ip, uint16_t port, std::shared_ptr<VexaEstablishFlow::IHandler> handler);
  // Ends the attempts in progress without a handler call.
  void Cancel();
  // Forgets every endpoint recorded under the session id.
  void Remove(const std::string& id);

 private:
  void OnAttemptEnded(const Endpoint& endpoint, const VexaEstablishFlow* flow, const std::string& id,
                      std::error_code ec);

  std::string uuid_;
  std::chrono::milliseconds max_permissible_down_time_{4000};
  SessionManager& session_manager_;
  ServiceManager& service_manager_;
  SecurityManager& security_manager_;
  std::vector<std::unique_ptr<VexaEstablishFlow>> flows_;
  // Flows whose endpoint entry was gone when they ended; destroyed in a later
  // Core task, never inside their own callback.
  std::vector<std::unique_ptr<VexaEstablishFlow>> retired_flows_;
  std::map<Endpoint, std::string> endpoints_;
};

}  // namespace vexa
