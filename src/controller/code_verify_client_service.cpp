#include "controller/code_verify_client_service.h"

#include "kvlog/log_fmt.h"
#include "orrin/manager/code_verify_client_manager.h"
#include "utils/log_tag.h"

using utils::kLogTag;

void CodeVerifyClientService::OnInitSuccess(std::shared_ptr<kvs::CodeVerifyClientManager> manager) {
  KVLOGI(kLogTag, "Controller get OnInitSuccess");
  manager_ = std::move(manager);
  emit InitSuccess();
}

void CodeVerifyClientService::OnChecked(bool passed) {
  KVLOGI(kLogTag, "Controller get OnChecked {}", passed);
  emit Checked(passed);
}

void CodeVerifyClientService::OnTimeout() {
  KVLOGI(kLogTag, "Controller get OnTimeout");
  emit Timeout();
}

int CodeVerifyClientService::GetLength() { return manager_ ? manager_->GetLength() : 0; }

uint32_t CodeVerifyClientService::GetVerifyType(kvs::utils::CodeVerifyOpera opera) {
  KVLOGI(kLogTag, "Controller call GetVerifyType {}", static_cast<int>(opera));
  const uint32_t type = manager_ ? manager_->GetVerifyType(opera) : 255;
  KVLOGI(kLogTag, "Controller call GetVerifyType end {}", type);
  return type;
}

bool CodeVerifyClientService::Apply(kvs::utils::CodeVerifyOpera opera) {
  KVLOGI(kLogTag, "Controller call Apply {}", static_cast<int>(opera));
  emit ApplySignal();
  const bool result = manager_ && manager_->Apply(opera);
  KVLOGI(kLogTag, "Controller call Apply end {}", result);
  return result;
}

void CodeVerifyClientService::Check(const std::string& code) {
  KVLOGI(kLogTag, "Controller call Check {}", "***");
  if (manager_) manager_->Check(code);
  KVLOGI(kLogTag, "Controller call Check end");
}

bool CodeVerifyClientService::IsReceiverSupport() {
  KVLOGI(kLogTag, "Controller call IsReceiverSupport");
  const bool result = manager_ && manager_->IsReceiverSupport();
  KVLOGI(kLogTag, "Controller call IsReceiverSupport end {}", result);
  return result;
}

void CodeVerifyClientService::Abandon() {
  KVLOGI(kLogTag, "Controller call Abandon");
  emit AbandonSignal();
  if (manager_) manager_->Abandon();
  KVLOGI(kLogTag, "Controller call Abandon end");
}
