// The application's handle of the remote-control feature: forwards to the
// object while it lives, answers the defaults once it is gone.
#pragma once

#include <memory>

namespace kvs {

class RemoteControlObj;

class RemoteControlManager {
 public:
  explicit RemoteControlManager(const std::shared_ptr<RemoteControlObj>& object);

  void Start();
  void Stop();
  bool HasStarted() const;
  bool IsReceiverSupport();

 private:
  std::weak_ptr<RemoteControlObj> object_;
};

}  // namespace kvs
