// The facade's state: listener, the three managers, the server stub and the
// client. Lives on the Core unit of the facade's executor.
#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "vexa/executor/life.h"
#include "vexa/protocol/security_manager.h"
#include "vexa/protocol/service_manager.h"
#include "vexa/protocol/session.h"
#include "vexa/protocol/session_manager.h"
#include "vexa/protocol/vexa.h"
#include "vexa/protocol/vexa_client.h"
#include "vexa/protocol/vexa_establish_flow.h"
#include "vexa/protocol/vexa_server.h"

namespace vexa {
namespace v1 {

class Vexa::VexaImpl : public Life {
 public:
  // Logs each event and drops it.
  class NullListener : public Vexa::IListener {
   public:
    void OnHeartBeatLostDurationChanged(const std::string& id, uint32_t duration) override;
    void OnClosed(const std::string& id, std::error_code ec) override;
  };

  // Re-posts each event to the External unit.
  class VexaListenerProxy : public Vexa::IListener {
   public:
    explicit VexaListenerProxy(std::shared_ptr<Vexa::IListener> listener);
    void OnHeartBeatLostDurationChanged(const std::string& id, uint32_t duration) override;
    void OnClosed(const std::string& id, std::error_code ec) override;

   private:
    std::shared_ptr<Vexa::IListener> listener_;
  };

  // Installed on every established session.
  class SessionListener : public Session::IListener {
   public:
    explicit SessionListener(VexaImpl* impl);
    void OnHeartBeatLostDurationChanged(const std::string& id, uint32_t milliseconds) override;
    void OnBroken(const std::string& id) override;
    void OnClosed(const std::string& id, std::error_code ec) override;

   private:
    VexaImpl* impl_;
    // A session kept past the facade's end must not reach it.
    std::weak_ptr<bool> alive_;
  };

  // Result handler of one Connect; the user's handler is already wrapped for
  // the External unit.
  class VexaClientHandler : public VexaEstablishFlow::IHandler {
   public:
    VexaClientHandler(VexaImpl* impl, ConnectHandler handler);
    void OnEstablished(const std::string& id, std::error_code ec) override;

   private:
    VexaImpl* impl_;
    ConnectHandler handler_;
  };

  explicit VexaImpl(const std::string& uuid);
  ~VexaImpl() override;

  bool Connect(const std::string& ip, uint16_t port, ConnectHandler handler);
  void Cancel();
  void CloseSession(const SessionId& id);
  std::list<ServiceId> GetAvailableServices(const SessionId& id);
  std::list<SessionId> GetAllSessions() const;
  void SetListener(std::shared_ptr<Vexa::IListener> listener);
  void SetHeartBeatTimeout(std::chrono::milliseconds timeout);

  SecurityManager& GetSecurityManager() { return security_manager_; }
  ServiceManager& GetServiceManager() { return service_manager_; }

 private:
  // False when the session is no longer there.
  bool OnSessionEstablished(const SessionId& id);
  std::shared_ptr<bool> Alive() const { return alive_; }

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<Vexa::IListener> listener_;
  SessionManager session_manager_;
  ServiceManager service_manager_;
  SecurityManager security_manager_;
  VexaServer server_;
  VexaClient client_;
};

}  // namespace v1
}  // namespace vexa
