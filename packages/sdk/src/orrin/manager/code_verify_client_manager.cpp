#include "orrin/manager/code_verify_client_manager.h"

#include "orrin/object/code_verify_client_obj.h"

namespace kvs {

CodeVerifyClientManager::CodeVerifyClientManager(const std::shared_ptr<CodeVerifyClientObj>& object)
    : object_(object) {}

uint8_t CodeVerifyClientManager::GetLength() {
  auto object = object_.lock();
  return object ? object->GetLength() : 0;
}

uint32_t CodeVerifyClientManager::GetVerifyType(utils::CodeVerifyOpera opera) {
  auto object = object_.lock();
  return object ? object->GetVerifyType(opera) : 255;
}

bool CodeVerifyClientManager::Apply(utils::CodeVerifyOpera opera) {
  auto object = object_.lock();
  return object ? object->Apply(opera) : false;
}

void CodeVerifyClientManager::Check(const std::string& code) {
  if (auto object = object_.lock()) object->Check(code);
}

bool CodeVerifyClientManager::IsReceiverSupport() {
  auto object = object_.lock();
  return object ? object->IsReceiverSupport() : false;
}

void CodeVerifyClientManager::Abandon() {
  if (auto object = object_.lock()) object->Abandon();
}

}  // namespace kvs
