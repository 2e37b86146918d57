// Server side of the facade: a placeholder that holds an acceptor which
// never listens. Nothing in this client accepts sessions.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "vexa/executor/life.h"
#include "vexa/network/line/line_factory.h"

namespace vexa {

class HalfSession;
class SecurityManager;
class ServiceManager;
class SessionManager;

class VexaServer : public v1::Life {
 public:
  VexaServer(const std::string& uuid, SessionManager& sessionManager, ServiceManager& serviceManager,
             SecurityManager& securityManager);
  ~VexaServer() override;
  VexaServer(const VexaServer&) = delete;
  VexaServer& operator=(const VexaServer&) = delete;

 private:
  std::string uuid_;
  SessionManager& session_manager_;
  ServiceManager& service_manager_;
  SecurityManager& security_manager_;
  LineRepeatAcceptor acceptor_;
  // Stays empty: no session is ever accepted here.
  std::list<std::shared_ptr<HalfSession>> accepted_;
};

}  // namespace vexa
