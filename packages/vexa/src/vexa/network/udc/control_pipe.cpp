#include "vexa/network/udc/control_pipe.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/log_tag.h"
#include "vexa/network/udc/secret_mask.h"

namespace vexa {
namespace v1 {

namespace {


using json = nlohmann::json;

// "id" as an unsigned 32-bit number; anything else is a JSON type error.
uint32_t ReadId(const json& message) {
  const json& id = message.at("id");
  if (const auto number = platform::JsonInteger<uint32_t>(id)) return *number;
  throw json::type_error::create(302, "\"id\" is not an unsigned 32-bit number", nullptr);
}

const json& ObjectOrEmpty(const json& payload) {
  static const json kEmpty = json::object();
  return payload.is_object() ? payload : kEmpty;
}

}  // namespace

std::string IdContentConverter::Dump(uint32_t id, const json& payload) {
  json message = json::object();
  message["content"] = ObjectOrEmpty(payload);
  message["id"] = id;
  return message.dump();
}

std::pair<uint32_t, json> IdContentConverter::Parse(const std::string& text) {
  const json message = json::parse(text);
  const uint32_t id = ReadId(message);
  auto it = message.find("content");
  if (it != message.end() && it->is_object()) return {id, *it};
  return {id, json::object()};
}

std::string IdMessageConverter::Dump(uint32_t id, const json& payload) {
  json message = json::object();
  message["id"] = id;
  message["message"] = ObjectOrEmpty(payload).dump();
  return message.dump();
}

std::pair<uint32_t, json> IdMessageConverter::Parse(const std::string& text) {
  const json message = json::parse(text);
  const uint32_t id = ReadId(message);
  auto it = message.find("message");
  if (it == message.end()) return {id, json::object()};
  const auto& inner = it->get_ref<const std::string&>();
  if (inner.empty()) return {id, json::object()};
  return {id, json::parse(inner)};
}

std::string IdFieldConverter::Dump(uint32_t id, const json& payload) {
  json message = ObjectOrEmpty(payload);
  message["id"] = id;
  return message.dump();
}

std::pair<uint32_t, json> IdFieldConverter::Parse(const std::string& text) {
  json message = json::parse(text);
  const uint32_t id = ReadId(message);
  return {id, std::move(message)};
}

ControlPipe::ControlPipe(std::unique_ptr<MessagePipe> pipe, std::unique_ptr<IConverter> converter)
    : pipe_(std::move(pipe)), converter_(std::move(converter)) {
  Arm();
}

ControlPipe::ControlPipe(std::unique_ptr<MessagePipe> pipe)
    : ControlPipe(std::move(pipe), std::make_unique<IdContentConverter>()) {}

ControlPipe::ControlPipe(std::unique_ptr<BasePipe> pipe, std::unique_ptr<IConverter> converter)
    : ControlPipe(std::make_unique<MessagePipe>(std::move(pipe)), std::move(converter)) {}

ControlPipe::~ControlPipe() {
  handlers_.clear();
  converter_.reset();
  pipe_.reset();
}

uint32_t ControlPipe::GetPid() const { return pipe_->GetPid(); }

void ControlPipe::Register(uint32_t id, Handler handler) { handlers_[id] = std::move(handler); }

void ControlPipe::Send(uint32_t id, const std::string& idDesc, const json& payload) {
  json message = json::parse(converter_->Dump(id, payload));
  message["idDesc"] = idDesc;
  pipe_->Send(message.dump());
}

void ControlPipe::Dispatch(IConverter& converter, const Handlers& handlers, const std::string& text) {
  try {
    auto [id, payload] = converter.Parse(text);
    auto it = handlers.find(id);
    if (it == handlers.end()) {
      KVLOGI(kLogTag, "No handler found. id = {}, message = {}", id,
             MaskSecrets(payload.dump(-1, ' ', false, json::error_handler_t::replace)));
      return;
    }
    // A copy: the handler may replace itself or destroy the pipe.
    Handler handler = it->second;
    handler(payload);
  } catch (const json::exception& e) {
    KVLOGE(kLogTag, "Exception when handle message, {}", e.what());
  }
}

void ControlPipe::Arm() {
  pipe_->Recv([this](const std::string& text, std::error_code ec) { OnMessage(text, ec); });
}

void ControlPipe::OnMessage(std::string text, std::error_code ec) {
  if (rearming_) {
    // Handed over synchronously by Arm() below: the loop takes it.
    pending_text_ = std::move(text);
    pending_ec_ = ec;
    has_pending_ = true;
    return;
  }
  auto alive = Guard<bool>([] { return true; });
  for (;;) {
    if (ec) return;
    Dispatch(*converter_, handlers_, text);
    if (!alive()) return;
    rearming_ = true;
    Arm();
    rearming_ = false;
    if (!has_pending_) return;
    has_pending_ = false;
    text = std::move(pending_text_);
    ec = pending_ec_;
  }
}

}  // namespace v1
}  // namespace vexa
