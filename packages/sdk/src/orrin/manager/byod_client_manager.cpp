#include "orrin/manager/byod_client_manager.h"

#include "orrin/object/byod_client_obj.h"

namespace kvs {

BYODClientManager::BYODClientManager(const std::shared_ptr<BYODClientObj>& object) : object_(object) {}

std::vector<utils::BYODDeviceInfo> BYODClientManager::QueryDeviceList() {
  auto object = object_.lock();
  return object ? object->QueryDeviceList() : std::vector<utils::BYODDeviceInfo>{};
}

void BYODClientManager::Start(uint64_t device_id) {
  if (auto object = object_.lock()) object->Start(device_id);
}

void BYODClientManager::Stop(uint64_t device_id) {
  if (auto object = object_.lock()) object->Stop(device_id);
}

bool BYODClientManager::IsReceiverSupport() {
  auto object = object_.lock();
  return object ? object->IsReceiverSupport() : false;
}

void BYODClientManager::EnableRotation180(bool enable) {
  if (auto object = object_.lock()) object->EnableRotation180(enable);
}

void BYODClientManager::SetEnableHookCameraData(bool enable) {
  if (auto object = object_.lock()) object->SetEnableHookCameraData(enable);
}

}  // namespace kvs
