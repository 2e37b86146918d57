#include "orrin/manager/remote_control_manager.h"

#include "orrin/object/remote_control_obj.h"

namespace kvs {

RemoteControlManager::RemoteControlManager(const std::shared_ptr<RemoteControlObj>& object) : object_(object) {}

void RemoteControlManager::Start() {
  if (auto object = object_.lock()) object->Start();
}

void RemoteControlManager::Stop() {
  if (auto object = object_.lock()) object->Stop();
}

bool RemoteControlManager::HasStarted() const {
  auto object = object_.lock();
  return object ? object->HasStarted() : false;
}

bool RemoteControlManager::IsReceiverSupport() {
  auto object = object_.lock();
  return object ? object->IsReceiverSupport() : false;
}

}  // namespace kvs
