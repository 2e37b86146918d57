#include "session_audit/protocol/session_audit_client.h"

#include <cstdint>
#include <map>
#include <utility>

#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace audit {

namespace {

constexpr char kTag[] = "SESSION_AUDIT";

enum class AuditMessage : uint32_t {
  kAuthRequest = 1,
  kAuthResponse = 2,
  kLockRequest = 3,
  kLockResponse = 4,
  kUnlockRequest = 5,
  kUnlockResponse = 6,
};

const char* ToString(AuditMessage id) {
  switch (id) {
    case AuditMessage::kAuthRequest:
      return "AuthRequest";
    case AuditMessage::kAuthResponse:
      return "AuthResponse";
    case AuditMessage::kLockRequest:
      return "LockRequest";
    case AuditMessage::kLockResponse:
      return "LockResponse";
    case AuditMessage::kUnlockRequest:
      return "UnlockRequest";
    case AuditMessage::kUnlockResponse:
      return "UnlockResponse";
  }
  return "";
}

}  // namespace

class SessionAuditClient::SessionAuditClientImpl {
 public:
  class NullListener : public IListener {
   public:
    void OnRequestAllowed(const SessionId& id) override {
      KVLOGW(kTag, "NullListener: OnRequestAllowed: id = {}", id);
    }
    void OnRequestDenied(const SessionId& id) override { KVLOGW(kTag, "NullListener: OnRequestDenied: id = {}", id); }
    void OnLocked(const SessionId& id, bool ok) override {
      KVLOGW(kTag, "NullListener: OnLocked: id = {}, ok = {}", id, ok);
    }
    void OnUnlocked(const SessionId& id, bool ok) override {
      KVLOGW(kTag, "NullListener: OnUnlocked: id = {}, ok = {}", id, ok);
    }
  };

  // Hands each event to the External unit of the executor the event was
  // raised on; off any executor thread, to the client's own.
  class ListenerProxy : public IListener {
   public:
    ListenerProxy(std::shared_ptr<IListener> listener, std::weak_ptr<v1::Executor> own)
        : listener_(std::move(listener)), own_(std::move(own)) {}

    void OnRequestAllowed(const SessionId& id) override {
      static const std::string kTask = __PRETTY_FUNCTION__;
      Post(kTask, [listener = listener_, id] {
        KVLOGI(kTag, "OnRequestAllowed: id = {}", id);
        listener->OnRequestAllowed(id);
      });
    }
    void OnRequestDenied(const SessionId& id) override {
      static const std::string kTask = __PRETTY_FUNCTION__;
      Post(kTask, [listener = listener_, id] {
        KVLOGI(kTag, "OnRequestDenied: id = {}", id);
        listener->OnRequestDenied(id);
      });
    }
    void OnLocked(const SessionId& id, bool ok) override {
      static const std::string kTask = __PRETTY_FUNCTION__;
      Post(kTask, [listener = listener_, id, ok] {
        KVLOGI(kTag, "OnLocked: id = {}, ok = {}", id, ok);
        listener->OnLocked(id, ok);
      });
    }
    void OnUnlocked(const SessionId& id, bool ok) override {
      static const std::string kTask = __PRETTY_FUNCTION__;
      Post(kTask, [listener = listener_, id, ok] {
        KVLOGI(kTag, "OnUnlocked: id = {}, ok = {}", id, ok);
        listener->OnUnlocked(id, ok);
      });
    }

   private:
    void Post(const std::string& tag, std::function<void()> task) {
      if (v1::Executor* current = v1::Executor::Current()) {
        current->Callback(tag, std::move(task));
        return;
      }
      if (auto own = own_.lock()) {
        own->Callback(tag, std::move(task));
        return;
      }
      task();
    }

    std::shared_ptr<IListener> listener_;
    std::weak_ptr<v1::Executor> own_;
  };

  explicit SessionAuditClientImpl(std::weak_ptr<v1::Executor> executor)
      : executor_(std::move(executor)), listener_(std::make_shared<NullListener>()) {}

  void SetListener(std::shared_ptr<IListener> listener) {
    if (listener) {
      listener_ = std::make_shared<ListenerProxy>(std::move(listener), executor_);
    } else {
      KVLOGW(kTag, "SetListener: empty listener, null listener installed");
      listener_ = std::make_shared<NullListener>();
    }
  }

  bool Has(const SessionId& id) const { return pipes_.count(id) != 0; }

  bool Request(const SessionId& id, AuditMessage message) {
    auto it = pipes_.find(id);
    if (it == pipes_.end()) {
      KVLOGE(kTag, "No session {} found", id);
      return false;
    }
    it->second->Send(message, nullptr);
    return true;
  }

  std::string InitSession(const SessionId& id, const v1::Context& context) {
    auto udc = context.GetUdc();
    if (!udc) {
      KVLOGE(kTag, "No data channel for session {}", id);
      return {};
    }
    std::unique_ptr<v1::ControlPipe> pipe = udc->CreateControlPipe(0, std::make_unique<v1::IdFieldConverter>());
    if (!pipe) {
      KVLOGE(kTag, "No control pipe for session {}", id);
      return {};
    }
    pipe->Register(AuditMessage::kAuthResponse, [this, id](const nlohmann::json& message) {
      if (message.value("authResult", false)) {
        listener_->OnRequestAllowed(id);
      } else {
        listener_->OnRequestDenied(id);
      }
    });
    pipe->Register(AuditMessage::kLockResponse, [this, id](const nlohmann::json& message) {
      listener_->OnLocked(id, message.at("lockResult").get<bool>());
    });
    pipe->Register(AuditMessage::kUnlockResponse, [this, id](const nlohmann::json& message) {
      listener_->OnUnlocked(id, message.at("unlockResult").get<bool>());
    });
    const uint32_t pid = pipe->GetPid();
    auto it = pipes_.find(id);
    if (it != pipes_.end()) {
      KVLOGW(kTag, "Session {} already has control pipe {}, replaced by {}", id, it->second->GetPid(), pid);
      it->second = std::move(pipe);
    } else {
      pipes_.emplace(id, std::move(pipe));
    }
    return nlohmann::json{{"ctrlPid", pid}}.dump();
  }

  void Disconnect(const SessionId& id) { pipes_.erase(id); }
  void Shutdown() { pipes_.clear(); }

 private:
  std::weak_ptr<v1::Executor> executor_;
  std::map<SessionId, std::unique_ptr<v1::ControlPipe>> pipes_;
  std::shared_ptr<IListener> listener_;
};

SessionAuditClient::SessionAuditClient(std::shared_ptr<v1::Executor> executor) : executor_(std::move(executor)) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_ = std::make_unique<SessionAuditClientImpl>(executor_); });
}

SessionAuditClient::~SessionAuditClient() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_.reset(); });
  executor_.reset();
}

std::string SessionAuditClient::GetId() const { return "session_audit.client"; }
std::string SessionAuditClient::GetPartnerId() const { return "session_audit.server"; }
std::vector<std::string> SessionAuditClient::GetFeatures() const { return {}; }
nlohmann::json SessionAuditClient::GetConfigInfo() const { return nullptr; }
std::string SessionAuditClient::GetVersionName() const { return kVersionName; }

std::string SessionAuditClient::InitSession(const SessionId& id, const v1::Context& context) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->InitSession(id, context); });
}

bool SessionAuditClient::SetupSession(const SessionId& id, const std::string&) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->Has(id); });
}

void SessionAuditClient::Disconnect(const SessionId& id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Disconnect(id); });
}

void SessionAuditClient::Shutdown() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Shutdown(); });
}

void SessionAuditClient::SetListener(std::shared_ptr<IListener> listener) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "SetListener");
    impl_->SetListener(std::move(listener));
  });
}

bool SessionAuditClient::SupportSessionAudit(const SessionId& id) const {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "SupportSessionAudit: id = {}", id);
    return impl_->Has(id);
  });
}

bool SessionAuditClient::ApplyForShare(const SessionId& id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "ApplyForShare: id = {}", id);
    return impl_->Request(id, AuditMessage::kAuthRequest);
  });
}

bool SessionAuditClient::Lock(const SessionId& id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "Lock: id = {}", id);
    return impl_->Request(id, AuditMessage::kLockRequest);
  });
}

bool SessionAuditClient::Unlock(const SessionId& id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "Unlock: id = {}", id);
    return impl_->Request(id, AuditMessage::kUnlockRequest);
  });
}

}  // namespace audit
}  // namespace vexa
