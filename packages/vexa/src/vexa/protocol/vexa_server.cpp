#include "vexa/protocol/vexa_server.h"

namespace vexa {

VexaServer::VexaServer(const std::string& uuid, SessionManager& sessionManager, ServiceManager& serviceManager,
                       SecurityManager& securityManager)
    : uuid_(uuid),
      session_manager_(sessionManager),
      service_manager_(serviceManager),
      security_manager_(securityManager) {}

VexaServer::~VexaServer() = default;

}  // namespace vexa
