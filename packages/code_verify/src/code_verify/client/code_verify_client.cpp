#include "code_verify/client/code_verify_client.h"

#include <functional>
#include <limits>
#include <map>
#include <random>
#include <utility>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/base/base64.h"
#include "vexa/context/context.h"
#include "vexa/executor/executor.h"
#include "vexa/modules/crypto/crypto_factory.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace verify {

namespace {

constexpr char kTag[] = "CODE_VERIFY";

enum class VerifyMessage : uint32_t {
  kApplyRequest = 1,
  kCodeApplyReply = 2,
  kCodeCheckRequest = 3,
  kCodeCheckReply = 4,
  kAbandonRequest = 5,
  kTimeoutNotify = 6,
  kUpdateRiskyOperationsNotify = 8,
  kDoubleCheckReply = 10,
};

const char* ToString(VerifyMessage id) {
  switch (id) {
    case VerifyMessage::kApplyRequest:
      return "ApplyRequest";
    case VerifyMessage::kCodeCheckRequest:
      return "CodeCheckRequest";
    case VerifyMessage::kAbandonRequest:
      return "AbandonRequest";
    default:
      return "";
  }
}

}  // namespace

const char* ToString(VerifyType type) {
  switch (type) {
    case kNone:
      return "None";
    case kCode:
      return "Code";
    case kDouble:
      return "Double";
    default:
      return "Unknown";
  }
}

struct ClientSession {
  explicit ClientSession(const v1::Context& ctx) : context(ctx), engine(std::random_device("/dev/urandom")()) {}

  v1::Context context;
  std::unique_ptr<v1::ControlPipe> pipe;
  std::mt19937 engine;
  std::uniform_int_distribution<uint32_t> numbers{1u, std::numeric_limits<uint32_t>::max()};
  std::string code;
  uint8_t length = 4;
  uint32_t number = 0;
  std::map<std::string, VerifyType> operations;
};

class CodeVerifyClient::CodeVerifyClientImpl {
 public:
  class NullListener : public IListener {
   public:
    void OnChecked(const SessionId& id, bool passed) override {
      KVLOGW(kTag, "NullListener: {} OnChecked: {}", id, passed);
    }
    void OnTimeout(const SessionId& id) override { KVLOGW(kTag, "{} OnTimeout", id); }
  };

  // Hands each event to the External unit of the executor it was raised on;
  // off any executor thread, to the client's own.
  class ListenerProxy : public IListener {
   public:
    ListenerProxy(std::shared_ptr<IListener> listener, std::weak_ptr<v1::Executor> own)
        : listener_(std::move(listener)), own_(std::move(own)) {}

    void OnChecked(const SessionId& id, bool passed) override {
      static const std::string kTask = __PRETTY_FUNCTION__;
      Post(kTask, [listener = listener_, id, passed] {
        KVLOGI(kTag, "{} OnChecked: {}", id, passed);
        listener->OnChecked(id, passed);
      });
    }
    void OnTimeout(const SessionId& id) override {
      static const std::string kTask = __PRETTY_FUNCTION__;
      Post(kTask, [listener = listener_, id] {
        KVLOGI(kTag, "{} OnTimeout", id);
        listener->OnTimeout(id);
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

  explicit CodeVerifyClientImpl(std::weak_ptr<v1::Executor> executor)
      : executor_(std::move(executor)), listener_(std::make_shared<NullListener>()) {}

  void SetListener(std::shared_ptr<IListener> listener) {
    if (!listener) {
      KVLOGE(kTag, "SetListener: empty listener ignored");
      return;
    }
    listener_ = std::make_shared<ListenerProxy>(std::move(listener), executor_);
  }

  std::string InitSession(const SessionId& id, const v1::Context& context) {
    sessions_.try_emplace(id, context);
    return nlohmann::json{{"version", 1}, {"versionName", kVersionName}}.dump();
  }

  bool SetupSession(const SessionId& id, const std::string& text) {
    ClientSession* session = Find(id);
    if (session == nullptr) return false;
    nlohmann::json config;
    try {
      config = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
      KVLOGE(kTag, "Exception when InitSession, {}, context: {}", e.what(), text);
      return false;
    }
    // Type errors below leave as JSON errors for the session layer. A number
    // converts as the JSON library does; an absent one counts as 0.
    const auto number = [&config](const char* key) {
      return platform::ConvertJsonNumber<unsigned>(config.value(key, nlohmann::json(0u)));
    };
    if (number("version") != 0) {
      session->length = static_cast<uint8_t>(number("codeVerifyLength"));
      const auto infos = config.value("riskyOperationInfos", nlohmann::json::object());
      std::map<std::string, VerifyType> table;
      for (auto it = infos.begin(); it != infos.end(); ++it) {
        table[it.key()] = static_cast<VerifyType>(platform::ConvertJsonNumber<uint32_t>(it.value()));
      }
      session->operations = std::move(table);
    } else {
      session->length = static_cast<uint8_t>(number("length"));
      const auto names = config.value("riskyOperations", std::vector<std::string>{});
      session->operations.clear();
      for (const auto& name : names) session->operations[name] = kCode;
    }
    if (!config.contains("ctrlPid") || !config["ctrlPid"].is_number_integer()) {
      KVLOGE(kTag, "Exception when InitSession, {}, context: {}", "no usable ctrlPid", text);
      return false;
    }
    auto udc = session->context.GetUdc();
    if (!udc) {
      KVLOGE(kTag, "Exception when InitSession, {}, context: {}", "no data channel", text);
      return false;
    }
    auto pipe = udc->CreateControlPipe(platform::ConvertJsonNumber<uint32_t>(config["ctrlPid"]),
                                       std::make_unique<v1::IdFieldConverter>());
    if (!pipe) {
      KVLOGE(kTag, "Exception when InitSession, {}, context: {}", "no control pipe", text);
      return false;
    }
    session->pipe = std::move(pipe);
    for (auto& [message, handler] : Handlers(id)) session->pipe->Register(message, std::move(handler));
    return true;
  }

  // The handlers of the five messages a session's control pipe receives.
  v1::ControlPipe::Handlers Handlers(const SessionId& id) {
    v1::ControlPipe::Handlers handlers;
    Add(handlers, id, VerifyMessage::kCodeApplyReply, &CodeVerifyClientImpl::HandleCodeApplyReply);
    Add(handlers, id, VerifyMessage::kCodeCheckReply, &CodeVerifyClientImpl::HandleCodeCheckReply);
    Add(handlers, id, VerifyMessage::kDoubleCheckReply, &CodeVerifyClientImpl::HandleDoubleCheckReply);
    Add(handlers, id, VerifyMessage::kTimeoutNotify, &CodeVerifyClientImpl::HandleTimeoutNotify);
    Add(handlers, id, VerifyMessage::kUpdateRiskyOperationsNotify,
        &CodeVerifyClientImpl::HandleUpdateRiskyOperatrionsNotify);
    return handlers;
  }

  void Disconnect(const SessionId& id) { sessions_.erase(id); }
  void Shutdown() { sessions_.clear(); }

  VerifyType GetVerifyType(const SessionId& id, const std::string& operation) {
    ClientSession* session = Find(id);
    if (session == nullptr) return kUnknown;
    return TypeOf(*session, operation);
  }

  uint8_t GetCodeVerifyLength(const SessionId& id) {
    ClientSession* session = Find(id);
    return session == nullptr ? 0 : session->length;
  }

  bool Apply(const SessionId& id, const std::string& operation) {
    ClientSession* session = Find(id);
    if (session == nullptr) return false;
    const VerifyType type = TypeOf(*session, operation);
    KVLOGI(kTag, "operation is [{}],verify type is [{}]", operation, ToString(type));
    if (type == kNone || type == kUnknown) return false;
    if (!HasPipe(*session, id)) return false;
    uint32_t next = session->numbers(session->engine);
    while (next == session->number) next = session->numbers(session->engine);
    session->number = next;
    session->pipe->Send(VerifyMessage::kApplyRequest,
                        nlohmann::json{{"operation", operation}, {"number", next}, {"version", 1}});
    return true;
  }

  void Abandon(const SessionId& id) {
    ClientSession* session = Find(id);
    if (session == nullptr || !HasPipe(*session, id)) return;
    session->pipe->Send(VerifyMessage::kAbandonRequest, nlohmann::json{{"number", session->number}, {"version", 1}});
  }

  void CheckCodeVerify(const SessionId& id, const std::string& code) {
    ClientSession* session = Find(id);
    if (session == nullptr || !HasPipe(*session, id)) {
      listener_->OnChecked(id, false);
      return;
    }
    if (!session->code.empty() && session->code != code) {
      listener_->OnChecked(id, false);
      return;
    }
    auto encryptor = v1::CreateEncryptor(session->context.GetCipher(), false);
    if (!encryptor) {
      KVLOGE(kTag, "{} no cipher for the code", id);
      listener_->OnChecked(id, false);
      return;
    }
    const auto sealed = encryptor->Crypto(reinterpret_cast<const uint8_t*>(code.data()),
                                          static_cast<uint32_t>(code.size()));
    session->pipe->Send(VerifyMessage::kCodeCheckRequest,
                        nlohmann::json{{"code", base64::Encode(sealed)}, {"number", session->number}, {"version", 1}});
  }

 private:
  using Handler = void (CodeVerifyClientImpl::*)(const SessionId&, ClientSession&, const nlohmann::json&);

  void Add(v1::ControlPipe::Handlers& handlers, const SessionId& id, VerifyMessage message, Handler handler) {
    handlers[static_cast<uint32_t>(message)] = [this, id, handler](const nlohmann::json& json) {
      ClientSession* session = Find(id);
      if (session == nullptr) return;
      (this->*handler)(id, *session, json);
    };
  }

  ClientSession* Find(const SessionId& id) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) {
      KVLOGE(kTag, "No session found");
      return nullptr;
    }
    return &it->second;
  }

  bool HasPipe(const ClientSession& session, const SessionId& id) const {
    if (session.pipe) return true;
    KVLOGE(kTag, "{} has no control pipe, set-up failed", id);
    return false;
  }

  VerifyType TypeOf(const ClientSession& session, const std::string& operation) const {
    auto it = session.operations.find(operation);
    if (it == session.operations.end()) {
      KVLOGW(kTag, "not has this operation:[{}],return kUnknown", operation);
      return kUnknown;
    }
    return it->second;
  }

  static bool Current(const ClientSession& session, const nlohmann::json& message) {
    const uint32_t number = platform::GetJsonInteger<uint32_t>(message.at("number"));
    if (number != session.number) {
      KVLOGW(kTag, "current verfication code number is {}, but message is {}", session.number, number);
      return false;
    }
    return true;
  }

  void HandleCodeApplyReply(const SessionId& id, ClientSession& session, const nlohmann::json& message) {
    if (!Current(session, message)) return;
    const std::string text = message.at("code").get<std::string>();
    std::vector<uint8_t> sealed;
    if (!base64::Decode(text, sealed)) {
      KVLOGW(kTag, "{} code apply reply dropped: the code is not base64", id);
      return;
    }
    auto decryptor = v1::CreateDecryptor(session.context.GetCipher(), false);
    std::vector<uint8_t> plain;
    if (decryptor && !sealed.empty()) plain = decryptor->Crypto(sealed.data(), static_cast<uint32_t>(sealed.size()));
    if (!decryptor || (!sealed.empty() && plain.empty())) {
      KVLOGW(kTag, "{} code apply reply dropped: the code does not decrypt", id);
      return;
    }
    session.code.assign(plain.begin(), plain.end());
    KVLOGI(kTag, "{} verification code of number {} received", id, session.number);
  }

  void HandleCodeCheckReply(const SessionId& id, ClientSession& session, const nlohmann::json& message) {
    if (!Current(session, message)) return;
    listener_->OnChecked(id, message.at("result").get<bool>());
  }

  void HandleDoubleCheckReply(const SessionId& id, ClientSession& session, const nlohmann::json& message) {
    HandleCodeCheckReply(id, session, message);
  }

  void HandleTimeoutNotify(const SessionId& id, ClientSession& session, const nlohmann::json& message) {
    if (!Current(session, message)) return;
    listener_->OnTimeout(id);
  }

  void HandleUpdateRiskyOperatrionsNotify(const SessionId&, ClientSession& session, const nlohmann::json& message) {
    std::vector<std::string> names;
    try {
      names = message.at("operations").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
      KVLOGW(kTag, "read operations error:[{}], message:[{}]", e.what(), message.dump());
      names.clear();
    }
    try {
      const auto infos = message.at("riskyOperationInfos").get<std::map<std::string, nlohmann::json>>();
      std::map<std::string, VerifyType> table;
      for (const auto& [name, value] : infos) {
        table[name] = static_cast<VerifyType>(static_cast<uint32_t>(platform::ConvertJsonNumber<int64_t>(value)));
      }
      session.operations = std::move(table);
    } catch (const nlohmann::json::exception& e) {
      KVLOGW(kTag, "prase json error,maybe server is old version,ec:[{}]", e.what());
      session.operations.clear();
      for (const auto& name : names) session.operations[name] = kCode;
    }
  }

  std::weak_ptr<v1::Executor> executor_;
  std::map<SessionId, ClientSession> sessions_;
  std::shared_ptr<IListener> listener_;
};

CodeVerifyClient::CodeVerifyClient(std::shared_ptr<v1::Executor> executor) : executor_(std::move(executor)) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_ = std::make_unique<CodeVerifyClientImpl>(executor_); });
}

CodeVerifyClient::~CodeVerifyClient() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_.reset(); });
  executor_.reset();
}

std::string CodeVerifyClient::GetId() const { return Id(); }
std::string CodeVerifyClient::GetPartnerId() const { return "code_verify.server"; }
std::vector<std::string> CodeVerifyClient::GetFeatures() const { return {"Code", "Double"}; }
nlohmann::json CodeVerifyClient::GetConfigInfo() const { return nullptr; }
std::string CodeVerifyClient::GetVersionName() const { return kVersionName; }

std::string CodeVerifyClient::InitSession(const SessionId& id, const v1::Context& context) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->InitSession(id, context); });
}

bool CodeVerifyClient::SetupSession(const SessionId& id, const std::string& config) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->SetupSession(id, config); });
}

void CodeVerifyClient::Disconnect(const SessionId& id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Disconnect(id); });
}

void CodeVerifyClient::Shutdown() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Shutdown(); });
}

void CodeVerifyClient::SetListener(std::shared_ptr<IListener> listener) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "SetListener");
    impl_->SetListener(std::move(listener));
  });
}

VerifyType CodeVerifyClient::GetVerifyType(const SessionId& id, const std::string& operation) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "[{}] [{}] GetVerifyType", id, operation);
    return impl_->GetVerifyType(id, operation);
  });
}

bool CodeVerifyClient::Apply(const SessionId& id, const std::string& operation) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "{} Apply: {}", id, operation);
    return impl_->Apply(id, operation);
  });
}

void CodeVerifyClient::Abandon(const SessionId& id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "{} Abandon", id);
    impl_->Abandon(id);
  });
}

uint8_t CodeVerifyClient::GetCodeVerifyLength(const SessionId& id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] {
    KVLOGI(kTag, "{} GetCodeVerifyLength", id);
    return impl_->GetCodeVerifyLength(id);
  });
}

void CodeVerifyClient::CheckCodeVerify(const SessionId& id, const std::string& code) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] {
    // The typed code is a secret: never logged.
    KVLOGI(kTag, "{} CheckCodeVerify: {}", id, "***");
    impl_->CheckCodeVerify(id, code);
  });
}

namespace testing {

void Dispatch(CodeVerifyClient& client, const SessionId& id, const std::string& text) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  client.executor_->Exec(kTask, [&] {
    v1::IdFieldConverter converter;
    v1::ControlPipe::Dispatch(converter, client.impl_->Handlers(id), text);
  });
}

}  // namespace testing

}  // namespace verify
}  // namespace vexa
