#include "device_control/client/controller_client_impl.h"

#include "device_control/log_tag.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace ctrl {

ControllerClient::ControllerClientImpl::~ControllerClientImpl() {
  KVLOGI(kLogTag, "destruct {}", "~ControllerClientImpl");
  session_.reset();
}

std::string ControllerClient::ControllerClientImpl::InitSession(const std::string& sessionId,
                                                                const v1::Context& context) {
  // The previous session ends here, without Close.
  session_ = std::make_unique<ClientSession>(sessionId);
  return session_->Init(context);
}

bool ControllerClient::ControllerClientImpl::SetupSession(const std::string& sessionId, const std::string& config) {
  if (IsCurrentSession(sessionId)) return session_->Setup(config);
  KVLOGE(kLogTag, "No session {} found, context: {}", sessionId, config);
  return false;
}

void ControllerClient::ControllerClientImpl::Disconnect(const std::string& sessionId) {
  KVLOGI(kLogTag, "disconnect session, session id:{}", sessionId);
  if (!IsCurrentSession(sessionId)) {
    KVLOGE(kLogTag, "No session {} found", sessionId);
    return;
  }
  KVLOGI(kLogTag, "disconnect, {}", sessionId);
  session_->Close();
  session_.reset();
}

void ControllerClient::ControllerClientImpl::Shutdown() {
  KVLOGI(kLogTag, "shutdown");
  if (session_) Disconnect(std::string(session_->SessionId()));
}

bool ControllerClient::ControllerClientImpl::IsCurrentSession(const std::string& sessionId) const {
  return session_ && session_->SessionId() == sessionId;
}

}  // namespace ctrl
}  // namespace vexa
