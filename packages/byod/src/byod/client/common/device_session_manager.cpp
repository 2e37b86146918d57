#include "byod/client/common/device_session_manager.h"

#include <utility>

namespace vexa {
namespace byod {
namespace client {

std::shared_ptr<DeviceSessionInternal> DeviceSessionManager::GetSession(DeviceId id) const {
  auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : it->second;
}

void DeviceSessionManager::AddSession(std::shared_ptr<DeviceSessionInternal> session) {
  if (!session) return;
  const DeviceId id = session->Id();
  sessions_[id] = std::move(session);
}

void DeviceSessionManager::RemoveSession(DeviceId id) { sessions_.erase(id); }

std::vector<std::shared_ptr<DeviceSessionInternal>> DeviceSessionManager::GetAllSessions() const {
  std::vector<std::shared_ptr<DeviceSessionInternal>> all;
  all.reserve(sessions_.size());
  for (const auto& entry : sessions_) all.push_back(entry.second);
  return all;
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
