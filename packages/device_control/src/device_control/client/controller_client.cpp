#include "device_control/client/controller_client.h"

#include "device_control/client/controller_client_impl.h"
#include "device_control/controller/udi/udi_controller.h"
#include "device_control/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace ctrl {

ControllerClient::ControllerClient(std::shared_ptr<v1::Executor> executor) : executor_(std::move(executor)) {
  executor_->Exec("vexa::ctrl::ControllerClient::ControllerClient(std::shared_ptr<Executor>)",
                  [this] { impl_ = std::make_unique<ControllerClientImpl>(); });
}

ControllerClient::~ControllerClient() {
  KVLOGI(kLogTag, "destruct {}", "~ControllerClient");
  executor_->Exec("virtual vexa::ctrl::ControllerClient::~ControllerClient()", [this] { impl_.reset(); });
  executor_.reset();
}

std::string ControllerClient::GetId() const { return "device_control.client"; }

std::string ControllerClient::GetPartnerId() const { return "device_control.server"; }

std::vector<std::string> ControllerClient::GetFeatures() const { return {}; }

nlohmann::json ControllerClient::GetConfigInfo() const { return nullptr; }

std::string ControllerClient::GetVersionName() const { return ctrl::GetVersionName(); }

std::string ControllerClient::InitSession(const std::string& sessionId, const v1::Context& context) {
  KVLOGI(kLogTag, "init session, session id:{}", sessionId);
  return impl_->InitSession(sessionId, context);
}

bool ControllerClient::SetupSession(const std::string& sessionId, const std::string& config) {
  KVLOGI(kLogTag, "setup session, session id:{}", sessionId);
  return impl_->SetupSession(sessionId, config);
}

void ControllerClient::Disconnect(const std::string& sessionId) { impl_->Disconnect(sessionId); }

void ControllerClient::Shutdown() {
  KVLOGI(kLogTag, "shutdown");
  impl_->Shutdown();
}

SessionControllers ControllerClient::GetControllersForTesting() {
  SessionControllers controllers;
  executor_->Exec("vexa::ctrl::ControllerClient::GetControllersForTesting()", [&] {
    ClientSession* session = impl_->Current();
    if (session == nullptr) return;
    controllers = {session->SessionId(), session->Mic(),  session->Speaker(),
                   session->Camera(),    session->Misc(), session->Udi()};
  });
  return controllers;
}

}  // namespace ctrl
}  // namespace vexa
