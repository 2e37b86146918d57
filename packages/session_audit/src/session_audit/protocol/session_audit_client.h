// The client side of the receiver's share approval: asks the receiver to
// allow a share and to lock or unlock session audit, and reports the answers
// through a listener on the executor's External unit. One object serves every
// session of the transport, keyed by session id.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace audit {

inline constexpr char kVersionName[] = "R.0.17.2-200693";

class SessionAuditClient : public v1::IService {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnRequestAllowed(const SessionId& id) {}
    virtual void OnRequestDenied(const SessionId& id) {}
    virtual void OnLocked(const SessionId& id, bool ok) {}
    virtual void OnUnlocked(const SessionId& id, bool ok) {}
  };

  explicit SessionAuditClient(std::shared_ptr<v1::Executor> executor);
  ~SessionAuditClient() override;
  SessionAuditClient(const SessionAuditClient&) = delete;
  SessionAuditClient& operator=(const SessionAuditClient&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const SessionId& id, const v1::Context& context) override;
  bool SetupSession(const SessionId& id, const std::string& config) override;
  void Disconnect(const SessionId& id) override;
  void Shutdown() override;

  // An empty listener puts the null listener back.
  void SetListener(std::shared_ptr<IListener> listener);
  bool SupportSessionAudit(const SessionId& id) const;
  // True when the request went out; the answer comes through the listener.
  bool ApplyForShare(const SessionId& id);
  bool Lock(const SessionId& id);
  bool Unlock(const SessionId& id);

  class SessionAuditClientImpl;

 private:
  std::shared_ptr<v1::Executor> executor_;
  std::unique_ptr<SessionAuditClientImpl> impl_;
};

}  // namespace audit
}  // namespace vexa
