#include "vexa/protocol/vexa.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/base/version.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa_impl.h"

namespace vexa {
namespace v1 {

namespace {

// Runs a user callback on the executor's External unit; inline when no
// executor is current.
void ToExternal(const std::string& tag, std::function<void()> task) {
  Executor* executor = Executor::Current();
  if (executor == nullptr) {
    task();
    return;
  }
  executor->Callback(tag, std::move(task));
}

}  // namespace

// NullListener

void Vexa::VexaImpl::NullListener::OnHeartBeatLostDurationChanged(const std::string& id, uint32_t duration) {
  KVLOGW("VEXA", "NullListener: id = {}, duration = {}", id, duration);
}

void Vexa::VexaImpl::NullListener::OnClosed(const std::string& id, std::error_code ec) {
  KVLOGW("VEXA", "NullListener: id = {}, ec category = {}, ec value = {}, ec message = {}", id, ec.category().name(),
         ec.value(), ec.message());
}

// VexaListenerProxy

Vexa::VexaImpl::VexaListenerProxy::VexaListenerProxy(std::shared_ptr<Vexa::IListener> listener)
    : listener_(std::move(listener)) {}

void Vexa::VexaImpl::VexaListenerProxy::OnHeartBeatLostDurationChanged(const std::string& id, uint32_t duration) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  ToExternal(kTag, [listener = listener_, id, duration] {
    KVLOGI("VEXA", "OnHeartBeatLostDurationChanged callback: id: {}, duration: {}", id, duration);
    listener->OnHeartBeatLostDurationChanged(id, duration);
  });
}

void Vexa::VexaImpl::VexaListenerProxy::OnClosed(const std::string& id, std::error_code ec) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  ToExternal(kTag, [listener = listener_, id, ec] {
    KVLOGI("VEXA", "OnClosed callback: {}, ec category = {}, ec value = {}, ec message = {}", id,
           ec.category().name(), ec.value(), ec.message());
    listener->OnClosed(id, ec);
  });
}

// SessionListener

Vexa::VexaImpl::SessionListener::SessionListener(VexaImpl* impl) : impl_(impl), alive_(impl->Alive()) {}

void Vexa::VexaImpl::SessionListener::OnHeartBeatLostDurationChanged(const std::string& id, uint32_t milliseconds) {
  if (alive_.expired()) return;
  impl_->listener_->OnHeartBeatLostDurationChanged(id, milliseconds);
}

void Vexa::VexaImpl::SessionListener::OnBroken(const std::string& id) {
  if (alive_.expired() || id.empty()) return;
  impl_->CloseSession(id);
}

void Vexa::VexaImpl::SessionListener::OnClosed(const std::string& id, std::error_code ec) {
  if (alive_.expired()) return;
  impl_->listener_->OnClosed(id, ec);
}

// VexaClientHandler

Vexa::VexaImpl::VexaClientHandler::VexaClientHandler(VexaImpl* impl, ConnectHandler handler)
    : impl_(impl), handler_(std::move(handler)) {}

void Vexa::VexaImpl::VexaClientHandler::OnEstablished(const std::string& id, std::error_code ec) {
  if (ec == make_error_code(Errc::kOk) && !impl_->OnSessionEstablished(id)) {
    handler_(std::string(), make_error_code(Errc::kSessionNotFound));
    return;
  }
  handler_(id, ec);
}

// VexaImpl

Vexa::VexaImpl::VexaImpl(const std::string& uuid)
    : listener_(std::make_shared<NullListener>()),
      server_(uuid, session_manager_, service_manager_, security_manager_),
      client_(uuid, session_manager_, service_manager_, security_manager_) {
  KVLOGI("VEXA", "Check exception is enable or not");
  kvlog::v3::Flush();
  try {
    throw std::invalid_argument("Test");
  } catch (const std::exception&) {
    KVLOGI("VEXA", "Exception is catched");
  }
  KVLOGI("VEXA", "current version of vexa is {}, create {}", GetVersionName(), static_cast<const void*>(this));
  security_manager_.ConfigSubsessionTokenAuthPolicy(session_manager_);
  security_manager_.SetAuthPolicyEnabled("subsession_token", true);
}

Vexa::VexaImpl::~VexaImpl() {
  KVLOGI("VEXA", "destroy vexa {}", static_cast<const void*>(this));
  listener_ = std::make_shared<NullListener>();
  session_manager_.CloseAll();
  service_manager_.ShutdownAll();
}

bool Vexa::VexaImpl::Connect(const std::string& ip, uint16_t port, ConnectHandler handler) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  KVLOGI("VEXA", "Connect to {}:{}", ip, port);
  if (!handler) {
    KVLOGW("VEXA", "Connect without a handler, its result is dropped");
    handler = [](const SessionId&, std::error_code) {};
  }
  Executor* executor = Executor::Current();
  ConnectHandler wrapped = executor->WrapAsCallback(kTag, std::move(handler));
  return client_.Connect(ip, port, std::make_shared<VexaClientHandler>(this, std::move(wrapped)));
}

bool Vexa::VexaImpl::OnSessionEstablished(const SessionId& id) {
  KVLOGI("VEXA", "Established a new session");
  std::shared_ptr<Session> session = session_manager_.Find(id);
  if (!session) {
    // Closed before its result got here; its endpoint must not stay taken.
    KVLOGE("VEXA", "Established session {} is gone", id);
    client_.Remove(id);
    return false;
  }
  session->SetListener(std::make_shared<SessionListener>(this));
  return true;
}

void Vexa::VexaImpl::Cancel() {
  KVLOGI("VEXA", "Connect is canceled");
  client_.Cancel();
}

void Vexa::VexaImpl::CloseSession(const SessionId& id) {
  KVLOGI("VEXA", "Close session: {}", id);
  client_.Remove(id);
  session_manager_.Close(id);
}

std::list<ServiceId> Vexa::VexaImpl::GetAvailableServices(const SessionId& id) {
  std::shared_ptr<Session> session = session_manager_.Find(id);
  if (!session) {
    KVLOGW("VEXA", "No session {} exist", id);
    return {};
  }
  const auto services = session->GetServices();
  return std::list<ServiceId>(services.begin(), services.end());
}

std::list<SessionId> Vexa::VexaImpl::GetAllSessions() const {
  const auto ids = session_manager_.GetAllSessions();
  return std::list<SessionId>(ids.begin(), ids.end());
}

void Vexa::VexaImpl::SetListener(std::shared_ptr<Vexa::IListener> listener) {
  if (listener) {
    listener_ = std::make_shared<VexaListenerProxy>(std::move(listener));
  } else {
    listener_ = std::make_shared<NullListener>();
  }
}

void Vexa::VexaImpl::SetHeartBeatTimeout(std::chrono::milliseconds timeout) {
  client_.SetMaxPermissibleDownTime(timeout);
  for (const auto& id : session_manager_.GetAllSessions()) {
    std::shared_ptr<Session> session = session_manager_.Find(id);
    if (session) session->ChangeHeartBeatTimeout(timeout);
  }
}

// Vexa

Vexa::Vexa(const std::string& uuid) : executor_(std::make_shared<Executor>("Vexa")) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this, &uuid] { impl_ = std::make_unique<VexaImpl>(uuid); }));
}

Vexa::~Vexa() {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this] {
                    std::unique_ptr<VexaImpl> impl = std::move(impl_);
                    impl.reset();
                  }));
  executor_.reset();
}

std::shared_ptr<Executor> Vexa::GetExecutor() const { return executor_; }

void Vexa::ConfigVerificationCodeAuthPolicy(VerificationCodeRequester requester) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  if (!requester) {
    // Stays empty, so the policy knows no one can be asked.
    executor_->Exec(kTag, std::function<void()>([this] {
                      KVLOGI("VEXA", "Config verification code security policy with requester");
                      impl_->GetSecurityManager().ConfigVerificationCodeAuthPolicy(nullptr);
                    }));
    return;
  }
  std::weak_ptr<Executor> weakExecutor = executor_;
  auto callable = [requester = std::move(requester), weakExecutor](VerificationCodeChecker checker) {
    VerificationCodeChecker wrapper = [weakExecutor, checker](int code) -> bool {
      std::shared_ptr<Executor> executor = weakExecutor.lock();
      if (!executor) return false;
      static const std::string kCheckTag = __PRETTY_FUNCTION__;
      bool accepted = false;
      executor->Exec(kCheckTag, std::function<void()>([&] { accepted = checker(code); }));
      return accepted;
    };
    requester(wrapper);
  };
  VerificationCodeRequester wrapped = executor_->WrapAsCallback(kTag, std::move(callable));
  executor_->Exec(kTag, std::function<void()>([this, &wrapped] {
                    KVLOGI("VEXA", "Config verification code security policy with requester");
                    impl_->GetSecurityManager().ConfigVerificationCodeAuthPolicy(std::move(wrapped));
                  }));
}

void Vexa::ConfigDynamicPinCodeAuthPolicy(const std::string& code) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this, &code] {
                    // The code is a secret: it never reaches the log.
                    KVLOGI("VEXA", "Config dynamic pin code security policy, code = {}", "***");
                    impl_->GetSecurityManager().ConfigDynamicPinCodeAuthPolicy(code);
                  }));
}

void Vexa::SetAuthPolicyEnabled(const std::string& policy, bool enable) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this, &policy, enable] {
                    KVLOGI("VEXA", "Set security policy enabled, policy = {}, enable = {}", policy, enable);
                    impl_->GetSecurityManager().SetAuthPolicyEnabled(policy, enable);
                  }));
}

void Vexa::AddService(std::shared_ptr<IService> service) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this, &service] { impl_->GetServiceManager().Add(service); }));
}

bool Vexa::Connect(const std::string& ip, uint16_t port, ConnectHandler handler) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  return executor_->Exec(kTag, [&] { return impl_->Connect(ip, port, std::move(handler)); });
}

void Vexa::Cancel() {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this] { impl_->Cancel(); }));
}

void Vexa::CloseSession(const SessionId& id) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this, &id] { impl_->CloseSession(id); }));
}

std::list<ServiceId> Vexa::GetAvailableServices(const SessionId& id) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  return executor_->Exec(kTag, [&] { return impl_->GetAvailableServices(id); });
}

std::list<SessionId> Vexa::GetAllSessions() const {
  static const std::string kTag = __PRETTY_FUNCTION__;
  return executor_->Exec(kTag, [&] { return impl_->GetAllSessions(); });
}

void Vexa::SetListener(std::shared_ptr<IListener> listener) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this, &listener] { impl_->SetListener(std::move(listener)); }));
}

void Vexa::SetHeartBeatTimeout(std::chrono::milliseconds timeout) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor_->Exec(kTag, std::function<void()>([this, timeout] { impl_->SetHeartBeatTimeout(timeout); }));
}

}  // namespace v1
}  // namespace vexa
