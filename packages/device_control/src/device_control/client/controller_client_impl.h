// The state behind ControllerClient: the current session, if any. Core only.
#pragma once

#include <memory>
#include <string>

#include "device_control/client/client_session.h"
#include "device_control/client/controller_client.h"

namespace vexa {
namespace ctrl {

class ControllerClient::ControllerClientImpl {
 public:
  ControllerClientImpl() = default;
  ~ControllerClientImpl();

  std::string InitSession(const std::string& sessionId, const v1::Context& context);
  bool SetupSession(const std::string& sessionId, const std::string& config);
  void Disconnect(const std::string& sessionId);
  void Shutdown();
  bool IsCurrentSession(const std::string& sessionId) const;
  ClientSession* Current() const { return session_.get(); }

 private:
  std::unique_ptr<ClientSession> session_;
};

}  // namespace ctrl
}  // namespace vexa
