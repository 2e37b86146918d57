// Pieces shared by the camera and microphone sink pipelines: the clock
// offset applied to a panel timestamp, and the device-session lookup with a
// cache of the last session found.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "byod/client/common/device_session_manager.h"

namespace vexa {
namespace byod {
namespace client {

using TimeOffset = std::shared_ptr<std::atomic<int32_t>>;

// The panel timestamp on the local steady clock (offset sign-extended).
inline uint64_t ApplyTimeOffset(uint64_t timestamp, int32_t offset) {
  return timestamp - static_cast<uint64_t>(static_cast<int64_t>(offset));
}

inline int64_t SteadyNowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Finds the session of a device; consecutive packets of one device cost a
// weak-pointer lock and an id comparison.
template <typename Session>
class SessionLookup {
 public:
  explicit SessionLookup(std::shared_ptr<DeviceSessionManager> manager) : manager_(std::move(manager)) {}

  std::shared_ptr<Session> Find(DeviceId id) {
    if (auto cached = cached_.lock()) {
      if (cached->Id() == id) return cached;
    }
    std::shared_ptr<Session> session;
    if (manager_) session = std::dynamic_pointer_cast<Session>(manager_->GetSession(id));
    cached_ = session;
    return session;
  }

 private:
  std::shared_ptr<DeviceSessionManager> manager_;
  std::weak_ptr<Session> cached_;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
