// The remote-control feature: the remote-input server registered with the
// SDK's transport, its input simulated on this computer, its outcome
// reported to the application's listener on the executor's External unit.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "orrin/controller/end_flag.h"
#include "orrin/listener/remote_control_listener.h"

namespace vexa {
namespace v1 {
class Vexa;
}
namespace ril {
class RemoteInputServer;
class Simulator;
}  // namespace ril
}  // namespace vexa

namespace kvs {

class RemoteControlObj : public std::enable_shared_from_this<RemoteControlObj> {
 public:
  class InputListener;

  RemoteControlObj();
  // Leaves the server running: the facade still holds it.
  ~RemoteControlObj();
  RemoteControlObj(const RemoteControlObj&) = delete;
  RemoteControlObj& operator=(const RemoteControlObj&) = delete;

  // Before Init: the end flag of the controller that owns the object.
  void SetEndFlag(EndFlag flag) { end_ = std::move(flag); }
  const EndFlag& GetEndFlag() const { return end_; }
  // The object must already be owned by a shared pointer.
  void Init(std::shared_ptr<IRemoteControlListener> listener, std::weak_ptr<vexa::v1::Vexa> session);
  void InitRemoteControl();
  void Start();
  void Stop();
  bool HasStarted() const;
  bool IsReceiverSupport();
  // The facade's first session; empty without one.
  std::string GetSessionId();

 private:
  EndFlag end_;
  std::weak_ptr<vexa::v1::Vexa> session_;
  std::shared_ptr<vexa::ril::RemoteInputServer> server_;
  std::shared_ptr<vexa::ril::Simulator> simulator_;
  std::shared_ptr<IRemoteControlListener> listener_;
};

}  // namespace kvs
