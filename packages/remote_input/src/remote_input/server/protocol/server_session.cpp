#include "remote_input/server/protocol/server_session.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "remote_input/common/network/error_code.h"
#include "remote_input/log_tag.h"
#include "remote_input/server/data/data_processor.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/data_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace ril {

namespace {

constexpr int32_t kListenPolicy = 1;

using json = nlohmann::json;

// Log text of a content; never throws.
std::string Compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

uint32_t ReadPid(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return 0;
  const json& value = *it;
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // A fraction is truncated.
  const auto number =
      value.is_number_float() ? platform::JsonNumber<uint32_t>(value) : platform::JsonInteger<uint32_t>(value);
  if (number) return *number;
  throw std::invalid_argument(std::string("\"") + key + "\" is not an unsigned 32-bit number: " + Compact(value));
}

}  // namespace

SetupInfo ReadSetupText(const std::string& text) {
  const json parsed = json::parse(text);
  if (!parsed.is_object()) throw std::invalid_argument("setup text is not an object");
  SetupInfo info;
  info.listen_port = ReadPid(parsed, "listenPort");
  info.ctrl_pid = ReadPid(parsed, "ctrlPid");
  info.data_pid = ReadPid(parsed, "dataPid");
  return info;
}

bool ReadStartReply(const json& content) {
  if (!content.is_object()) throw std::invalid_argument("content is not an object");
  auto it = content.find("result");
  if (it == content.end() || !it->is_boolean()) throw std::invalid_argument("no boolean \"result\"");
  return it->get<bool>();
}

int ReadErrorCode(const json& content) {
  const int unknown = static_cast<int>(Errc::kUnknown);
  if (!content.is_object()) return unknown;
  auto it = content.find("code");
  if (it == content.end()) return unknown;
  // Signed or unsigned: only values an int holds.
  return platform::JsonInteger<int>(*it).value_or(unknown);
}

ServerSession::ServerSession(std::shared_ptr<IListener> listener, DataProcessor& processor, SessionSettings settings)
    : listener_(std::move(listener)), processor_(processor), settings_(settings) {}

ServerSession::~ServerSession() {
  data_pipe_.reset();
  control_pipe_.reset();
}

json ServerSession::Init(const v1::Context& context) {
  context_ = context;
  if (!context_.CheckFeature("udc") && static_cast<int32_t>(context_.GetConnectPolicy()) == kListenPolicy) {
    auto udc = context_.GetUdc();
    if (!udc) {
      KVLOGE(kLogTag, "No unified data channel, remote input data pipe not created");
      return json::object();
    }
    auto server = udc->CreatePipeWithUdpServer(nullptr);
    if (!server.first) {
      KVLOGE(kLogTag, "Fail to create remote input data pipe");
      return json::object();
    }
    data_pipe_ = std::move(server.first);
    KVLOGI(kLogTag, "remote input data pipe listen at: {}", server.second);
    return json{{"data_port", server.second}};
  }
  return json::object();
}

bool ServerSession::Setup(const std::string& text) {
  SetupInfo info;
  try {
    info = ReadSetupText(text);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when Setup with context: {}, {}", text, e.what());
    return false;
  }
  auto udc = context_.GetUdc();
  if (!udc) {
    KVLOGE(kLogTag, "Exception when Setup with context: {}, {}", text, "no unified data channel");
    return false;
  }

  control_pipe_ = udc->CreateControlPipe(info.ctrl_pid);
  if (!control_pipe_) {
    KVLOGE(kLogTag, "Fail to create remote input control pipe {}", info.ctrl_pid);
    return false;
  }
  const auto handler = [this](void (ServerSession::*member)(const json&)) {
    return Guard([this, member](const json& content) { (this->*member)(content); });
  };
  control_pipe_->Register(MessageId::kStartRequest, handler(&ServerSession::OnStartRequest));
  control_pipe_->Register(MessageId::kStopRequest, handler(&ServerSession::OnStopRequest));
  control_pipe_->Register(MessageId::kStartReply, handler(&ServerSession::OnStartReply));
  control_pipe_->Register(MessageId::kStopReply, handler(&ServerSession::OnStopReply));
  control_pipe_->Register(MessageId::kError, handler(&ServerSession::OnErrorMessage));

  if (context_.CheckFeature("udc")) {
    data_pipe_ = udc->CreateDataPipe(info.data_pid, "input", v1::Requirement{false, 3, -1});
    if (data_pipe_ && context_.CheckFeature("crypto")) {
      data_pipe_->AppendNode<v1::CryptoPipeNode>(context_.GetCipher(), true);
    }
  } else if (static_cast<int32_t>(context_.GetConnectPolicy()) != kListenPolicy) {
    const std::string ip = context_.GetRemoteIp();
    const auto port = static_cast<uint16_t>(info.listen_port);
    data_pipe_ = udc->CreatePipeWithUdpClient(std::make_unique<Traversal>(settings_.traversal_period), ip, port);
    KVLOGI(kLogTag, "Connect to {}:{}", ip, port);
  }
  if (data_pipe_) {
    data_pipe_->Recv([this](std::vector<uint8_t>&& data, const json&) { OnData(data); });
  } else {
    KVLOGE(kLogTag, "No remote input data pipe");
  }
  return true;
}

void ServerSession::Start() {
  KVLOGI(kLogTag, "send start request to client");
  wanted_ = true;
  Send(MessageId::kStartRequest, "StartRequest", nullptr);
}

void ServerSession::Stop() {
  KVLOGI(kLogTag, "send stop request to client");
  wanted_ = false;
  Send(MessageId::kStopRequest, "StopRequest", nullptr);
  processor_.CleanEvents();
}

void ServerSession::Send(MessageId id, const char* description, const json& content) {
  if (!control_pipe_) {
    KVLOGW(kLogTag, "No control pipe, {} not sent", description);
    return;
  }
  control_pipe_->Send(static_cast<uint32_t>(id), description, content);
}

void ServerSession::OnStartRequest(const json&) {
  KVLOGI(kLogTag, "receive start request from client");
  if (!wanted_) {
    KVLOGW(kLogTag, "Remote input is not enabled here, start request refused");
    Send(MessageId::kStartReply, "StartReply", json{{"result", false}});
    return;
  }
  Send(MessageId::kStartReply, "StartReply", json{{"result", true}});
  started_ = true;
  listener_->OnStart(true);
}

void ServerSession::OnStartReply(const json& content) {
  KVLOGI(kLogTag, "received start response from client");
  if (!wanted_) {
    KVLOGW(kLogTag, "Remote input is not enabled here, start response ignored: {}", Compact(content));
    return;
  }
  bool result = false;
  try {
    result = ReadStartReply(content);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Bad message content: {}: {}", Compact(content), e.what());
    listener_->OnError(make_error_code(Errc::kInvalidMessage));
    return;
  }
  started_ = result;
  listener_->OnStart(result);
}

void ServerSession::OnStopRequest(const json&) {
  KVLOGI(kLogTag, "receive stop request from client");
  Send(MessageId::kStopReply, "StopReply", nullptr);
  started_ = false;
  listener_->OnStop();
}

void ServerSession::OnStopReply(const json&) {
  KVLOGI(kLogTag, "received stop response from client");
  started_ = false;
  processor_.CleanEvents();
  listener_->OnStop();
}

void ServerSession::OnErrorMessage(const json& content) {
  KVLOGE(kLogTag, "Received error message, {}", Compact(content));
  listener_->OnError(MakeErrorCode(ReadErrorCode(content)));
}

void ServerSession::OnData(const std::vector<uint8_t>& data) {
  if (started_) processor_.HandleData(data);
}

}  // namespace ril
}  // namespace vexa
