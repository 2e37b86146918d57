// Public entry of the transport: registers feature services, configures the
// authentication policies, connects to receivers and reports session events.
// Every operation except GetExecutor runs on the executor's Core unit and
// returns after it has run there; calls into user code go to External.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <system_error>

namespace vexa {

using SessionId = std::string;
using ServiceId = std::string;
// Takes the code the user typed; true when it matches.
using VerificationCodeChecker = std::function<bool(int)>;
using VerificationCodeRequester = std::function<void(VerificationCodeChecker)>;

namespace v1 {

class Executor;
class IService;

class Vexa {
 public:
  using ConnectHandler = std::function<void(const SessionId&, std::error_code)>;

  class IListener {
   public:
    virtual ~IListener() = default;
    // How long the heart beat of session id has been missing.
    virtual void OnHeartBeatLostDurationChanged(const std::string& id, uint32_t duration) = 0;
    // Session id is gone; ec is the reason it recorded (0 for an ordinary close).
    virtual void OnClosed(const std::string& id, std::error_code ec) = 0;
  };

  explicit Vexa(const std::string& uuid);
  ~Vexa();
  Vexa(const Vexa&) = delete;
  Vexa& operator=(const Vexa&) = delete;

  std::shared_ptr<Executor> GetExecutor() const;

  void ConfigVerificationCodeAuthPolicy(VerificationCodeRequester requester);
  void ConfigDynamicPinCodeAuthPolicy(const std::string& code);
  void SetAuthPolicyEnabled(const std::string& policy, bool enable);
  void AddService(std::shared_ptr<IService> service);
  // False, without calling handler, while the endpoint is being connected or
  // is connected. Otherwise the handler runs once on External when the
  // attempt ends (a cancelled attempt never calls it).
  bool Connect(const std::string& ip, uint16_t port, ConnectHandler handler);
  // Aborts every attempt still in progress; sessions stay.
  void Cancel();
  void CloseSession(const SessionId& id);
  std::list<ServiceId> GetAvailableServices(const SessionId& id);
  std::list<SessionId> GetAllSessions() const;
  // An empty pointer silences the events.
  void SetListener(std::shared_ptr<IListener> listener);
  void SetHeartBeatTimeout(std::chrono::milliseconds timeout);

  class VexaImpl;

 private:
  std::shared_ptr<Executor> executor_;
  std::unique_ptr<VexaImpl> impl_;
};

}  // namespace v1
}  // namespace vexa
