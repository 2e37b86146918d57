#include "vexa/protocol/session.h"

#include <limits>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/base/base64.h"
#include "vexa/base/error_code.h"
#include "vexa/modules/crypto/crypto.h"
#include "vexa/modules/crypto/crypto_factory.h"
#include "vexa/network/station/station.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/flow_pipe.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/protocol/establish_helper.h"
#include "vexa/protocol/half_session.h"
#include "vexa/protocol/service_manager.h"

namespace vexa {

namespace v1 {

namespace {
constexpr char kSubSeparator[] = "##sub##";
constexpr size_t kSubSeparatorSize = sizeof(kSubSeparator) - 1;
}  // namespace

bool IsSubsessionId(const std::string& id) { return id.find(kSubSeparator) != std::string::npos; }

std::string GetMainSessionId(const std::string& id) {
  const auto pos = id.rfind(kSubSeparator);
  return pos == std::string::npos ? id : id.substr(0, pos);
}

uint32_t GetSubSessionNumber(const std::string& id) {
  const auto pos = id.rfind(kSubSeparator);
  if (pos == std::string::npos) return 0;
  const std::string number = id.substr(pos + kSubSeparatorSize);
  try {
    return static_cast<uint32_t>(std::stoi(number));
  } catch (const std::exception& e) {
    KVLOGE("VEXA", "Exception when GetSubSessionNumber: {} id = {}, number = {}", e.what(), id, number);
    return 0;
  }
}

}  // namespace v1

namespace {

using nlohmann::json;

// The integer member key of content; anything else throws the JSON library's
// error, which the control pipe logs.
int64_t ReadInteger(const json& content, const char* key) {
  const json& value = content.at(key);
  if (!value.is_number_integer()) {
    throw json::type_error::create(302, std::string("\"") + key + "\" is not an integer", nullptr);
  }
  const auto number = platform::JsonInteger<int64_t>(value);
  if (!number) throw json::out_of_range::create(406, std::string("\"") + key + "\" is out of range", nullptr);
  return *number;
}

}  // namespace

std::chrono::milliseconds ReadHeartBeatTimeout(const json& content) {
  const int64_t timeout = ReadInteger(content, "timeout");
  if (timeout < 0 || timeout > std::numeric_limits<int32_t>::max()) {
    throw json::out_of_range::create(406, "\"timeout\" is out of range", nullptr);
  }
  return std::chrono::milliseconds(timeout);
}

std::error_code ReadPeerError(const json& content) {
  const int64_t code = ReadInteger(content, "code");
  // A peer giving up never reports success.
  if (code >= 0 || code < std::numeric_limits<int>::min()) return make_error_code(Errc::kUnknownError);
  return make_error_code(static_cast<Errc>(code));
}

Session::Session(std::shared_ptr<HalfSession>&& halfSession)
    : service_manager_(halfSession->GetServiceManager()),
      id_(halfSession->GetId()),
      cipher_(halfSession->GetCipher()),
      services_(halfSession->GetServiceFilter().GetLaunchedSet()),
      station_(halfSession->GetStation()),
      control_pipe_(std::make_unique<v1::ControlPipe>(halfSession->GetFlowPipe()->Release(),
                                                      std::make_unique<v1::IdContentConverter>())),
      error_(make_error_code(Errc::kOk)) {
  halfSession.reset();

  station_->SetDownTimeNotify(Guard([this](std::chrono::milliseconds duration) {
    // Copies: the listener may close this session from inside the call.
    const auto listener = listener_;
    const std::string id = id_;
    if (listener) listener->OnHeartBeatLostDurationChanged(id, static_cast<uint32_t>(duration.count()));
  }));
  station_->SetCloseDownNotify(Guard([this](const std::error_code& ec) { HandlerError(ec); }));
  station_->Run();

  control_pipe_->Register(static_cast<uint32_t>(MessageId::kHeartBeatTimeoutNotify),
                          [this](const json& content) { OnChangeHeartBeatTimeout(content); });
  control_pipe_->Register(static_cast<uint32_t>(MessageId::kHelloRequest),
                          [this](const json& content) { OnHearHello(content); });
  control_pipe_->Register(static_cast<uint32_t>(MessageId::kError),
                          [this](const json& content) { HandlerError(ReadPeerError(content)); });
}

Session::~Session() {
  KVLOGI("VEXA", "[{}] start close session", id_);
  for (const auto& service : services_) service_manager_.Stop(service, id_);
  KVLOGI("VEXA", "[{}] session closed", id_);
  if (auto listener = listener_) listener->OnClosed(id_, error_);
  used_tokens_.clear();
  listener_.reset();
  control_pipe_.reset();
  station_.reset();
}

std::string Session::GetId() const { return id_; }
std::set<std::string> Session::GetServices() const { return services_; }
void Session::SetListener(std::shared_ptr<IListener> listener) { listener_ = std::move(listener); }
void Session::MarkError(std::error_code ec) { error_ = ec; }

void Session::ChangeHeartBeatTimeout(std::chrono::milliseconds timeout) {
  KVLOGI("VEXA", "[{}] set heart beat timeout: {}", id_, timeout.count());
  if (station_) station_->SetMaxPermissibleDownTime(timeout);
  if (control_pipe_) {
    control_pipe_->Send(static_cast<uint32_t>(MessageId::kHeartBeatTimeoutNotify),
                        ToString(MessageId::kHeartBeatTimeoutNotify), json{{"timeout", timeout.count()}});
  }
}

bool Session::VerifySubSessionToken(uint32_t number, const std::string& token) {
  // The token opens a sub-session: it never goes to the log.
  KVLOGI("VEXA", "[{}] verify sub session token: {}, {}", id_, number, "***");
  if (used_tokens_.count(token) != 0) {
    KVLOGI("VEXA", "Token is discarded");
    return false;
  }
  // Without a negotiated cipher the token would be read in the clear, so
  // anyone could forge one.
  if (cipher_.method.empty()) {
    KVLOGE("VEXA", "[{}] session is not encrypted, sub session token refused", id_);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!base64::Decode(token, bytes)) {
    KVLOGE("VEXA", "[{}] sub session token is not base64", id_);
    return false;
  }
  auto decryptor = v1::CreateDecryptor(cipher_, false);
  if (!decryptor) return false;
  const std::vector<uint8_t> plain =
      bytes.empty() ? std::vector<uint8_t>{} : decryptor->Crypto(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (plain.size() != 16) {
    KVLOGI("VEXA", "token size[{}] is wrong", plain.size());
    return false;
  }
  const uint32_t sub = (uint32_t{plain[0]} << 24) | (uint32_t{plain[1]} << 16) | (uint32_t{plain[2]} << 8) |
                       uint32_t{plain[3]};
  if (sub != number) {
    KVLOGE("VEXA", "sub id[{}] from token != sub id[{}]", sub, number);
    return false;
  }
  used_tokens_.insert(token);
  return true;
}

void Session::OnHearHello(const json&) {
  control_pipe_->Send(static_cast<uint32_t>(MessageId::kHelloResponse), ToString(MessageId::kHelloResponse),
                      json(nullptr));
  KVLOGI("VEXA", "[{}] HearHello: I am alive, hello is heard", id_);
}

void Session::OnChangeHeartBeatTimeout(const json& content) {
  const auto timeout = ReadHeartBeatTimeout(content);
  if (station_) station_->SetMaxPermissibleDownTime(timeout);
  KVLOGI("VEXA", "[{}] heart beat timeout changed: {}", id_, timeout.count());
}

void Session::HandlerError(std::error_code ec) {
  KVLOGE("VEXA", "{} Error({}) for session {}: {}", ec.category().name(), ec.value(), id_, ec.message());
  error_ = ec;
  // Copies: the listener answers by closing, which destroys this session.
  const auto listener = listener_;
  const std::string id = id_;
  if (listener) listener->OnBroken(id);
}

}  // namespace vexa
