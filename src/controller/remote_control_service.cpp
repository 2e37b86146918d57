#include "controller/remote_control_service.h"

#include "kvlog/log_fmt.h"
#include "orrin/manager/remote_control_manager.h"
#include "utils/log_tag.h"

using utils::kLogTag;

void RemoteControlService::OnInitSuccess(std::shared_ptr<kvs::RemoteControlManager> manager) {
  KVLOGI(kLogTag, "Controller get OnInitSuccess");
  manager_ = std::move(manager);
  emit InitSuccess();
}

void RemoteControlService::OnStarted() {
  KVLOGI(kLogTag, "Controller get OnStarted");
  emit Started();
}

void RemoteControlService::OnStopped() {
  KVLOGI(kLogTag, "Controller get OnStopped");
  emit Stopped();
}

void RemoteControlService::OnEnabled(bool enabled) { KVLOGI(kLogTag, "Controller get OnEnabled {}", enabled); }

void RemoteControlService::OnDenied(kvs::utils::DeniedReasonCode reason) {
  KVLOGI(kLogTag, "Controller get OnDenied {}", static_cast<int>(reason));
}

void RemoteControlService::OnError(int error) { KVLOGI(kLogTag, "Controller get OnError {}", error); }

void RemoteControlService::Start() {
  KVLOGI(kLogTag, "Controller call Start");
  if (manager_) manager_->Start();
  KVLOGI(kLogTag, "Controller call Start end");
}

void RemoteControlService::Stop() {
  KVLOGI(kLogTag, "Controller call Stop");
  if (manager_) manager_->Stop();
  KVLOGI(kLogTag, "Controller call Stop end");
}

bool RemoteControlService::HasStarted() const {
  KVLOGI(kLogTag, "Controller call HasStarted");
  const bool result = manager_ && manager_->HasStarted();
  KVLOGI(kLogTag, "Controller call HasStarted end {}", result);
  return result;
}

bool RemoteControlService::IsReceiverSupport() {
  KVLOGI(kLogTag, "Controller call IsReceiverSupport");
  const bool result = manager_ && manager_->IsReceiverSupport();
  KVLOGI(kLogTag, "Controller call IsReceiverSupport end {}", result);
  return result;
}

void RemoteControlService::SetTargetScreen(unsigned long display_id) {
  (void)display_id;
  KVLOGI(kLogTag, "Controller call {}", "SetTargetScreen");
  KVLOGI(kLogTag, "Controller call SetTargetScreen end");
}
