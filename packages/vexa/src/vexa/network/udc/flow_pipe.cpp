#include "vexa/network/udc/flow_pipe.h"

#include <limits>
#include <stdexcept>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/base/error_code.h"
#include "vexa/network/udc/message_pipe.h"

namespace vexa {
namespace v1 {

FlowPipe::FlowPipe(std::unique_ptr<MessagePipe> pipe) : pipe_(std::move(pipe)) {}

FlowPipe::~FlowPipe() {
  alive_.reset();
  pipe_.reset();
}

void FlowPipe::SetErrorHandler(ErrorHandler&& handler) {
  error_handler_ = nullptr;
  error_handler_ = std::move(handler);
}

std::unique_ptr<MessagePipe> FlowPipe::Release() { return std::move(pipe_); }

void FlowPipe::EnableCrypto(const Cipher& cipher) {
  if (pipe_) pipe_->EnableCrypto(cipher);
}

void FlowPipe::Send(MessageId id, const nlohmann::json& content) {
  const nlohmann::json frame = {{"id", static_cast<uint32_t>(id)}, {"idDesc", ToString(id)}, {"content", content}};
  if (pipe_) pipe_->Send(frame.dump());
}

void FlowPipe::Recv(Handler handler, std::chrono::milliseconds timeout) {
  if (!pipe_) {
    KVLOGE("VEXA", "Recv on a released flow pipe");
    return;
  }
  pipe_->Recv(
      [this, weak = std::weak_ptr<bool>(alive_), handler = std::move(handler)](const std::string& text,
                                                                               std::error_code ec) {
        if (weak.expired()) return;
        OnMessage(handler, text, ec);
      },
      timeout);
}

std::error_code FlowPipe::ReadFrame(const std::string& text, MessageId& id, nlohmann::json& content) {
  try {
    const auto frame = nlohmann::json::parse(text);
    if (!frame.is_object()) throw std::invalid_argument("frame is not an object");
    const auto& raw_id = frame.at("id");
    const auto number = platform::JsonInteger<uint32_t>(raw_id);
    if (!number) throw std::invalid_argument("\"id\" is not an unsigned 32-bit number");
    id = static_cast<MessageId>(*number);
    auto it = frame.find("content");
    content = it == frame.end() ? nlohmann::json::object() : *it;
    if (id != MessageId::kError) return make_error_code(Errc::kOk);
    return ReadErrorCode(content);
  } catch (const std::exception& e) {
    KVLOGE("VEXA", "Exception when handle message, {}", e.what());
    return make_error_code(Errc::kIllegalMessage);
  }
}

std::error_code FlowPipe::ReadErrorCode(const nlohmann::json& content) {
  const char* fault = nullptr;
  if (!content.is_object()) {
    fault = "error content is not an object";
  } else {
    const auto code = content.find("code");
    if (code == content.end()) return make_error_code(Errc::kUnknownError);
    if (!code->is_number_integer()) {
      fault = "error \"code\" is not an integer";
    } else if (const auto value = platform::JsonInteger<int>(*code); value && *value < 0) {
      return make_error_code(static_cast<Errc>(*value));
    }
  }
  if (fault != nullptr) {
    KVLOGE("VEXA", "Exception when handle message, {}", fault);
    return make_error_code(Errc::kIllegalMessage);
  }
  // A peer giving up never reports success.
  return make_error_code(Errc::kUnknownError);
}

void FlowPipe::OnMessage(const Handler& handler, const std::string& text, std::error_code ec) {
  if (ec) {
    Fail(ec);
    return;
  }
  MessageId id{};
  nlohmann::json content;
  ec = ReadFrame(text, id, content);
  if (ec) {
    Fail(ec);
    return;
  }
  handler({id, content});
}

void FlowPipe::Fail(const std::error_code& ec) {
  if (error_handler_) {
    error_handler_(ec);
  } else {
    KVLOGE("VEXA", "Flow pipe error without handler: {}", ec.message());
  }
}

}  // namespace v1
}  // namespace vexa
