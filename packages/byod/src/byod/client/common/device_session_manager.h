// Registry of the live device sessions, by device id. Core unit only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "byod/client/common/device_session_internal.h"

namespace vexa {
namespace byod {
namespace client {

class DeviceSessionManager {
 public:
  std::shared_ptr<DeviceSessionInternal> GetSession(DeviceId id) const;
  // Replaces a session registered under the same id.
  void AddSession(std::shared_ptr<DeviceSessionInternal> session);
  void RemoveSession(DeviceId id);
  std::vector<std::shared_ptr<DeviceSessionInternal>> GetAllSessions() const;

 private:
  std::unordered_map<DeviceId, std::shared_ptr<DeviceSessionInternal>> sessions_;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
