// JSON messages keyed by an unsigned id over a message pipe: one handler per
// id; a converter lays id and payload out in the text. Used on the message
// pipe's io context only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "vexa/executor/life.h"
#include "vexa/network/udc/message_pipe.h"

namespace vexa {
namespace v1 {

class ControlPipe : public Life {
 public:
  using Handler = std::function<void(const nlohmann::json&)>;
  using Handlers = std::map<uint32_t, Handler>;

  class IConverter {
   public:
    virtual ~IConverter() = default;
    // A payload that is not an object is sent as {}.
    virtual std::string Dump(uint32_t id, const nlohmann::json& payload) = 0;
    // Throws the JSON library's errors for unreadable texts.
    virtual std::pair<uint32_t, nlohmann::json> Parse(const std::string& text) = 0;
  };

  ControlPipe(std::unique_ptr<MessagePipe> pipe, std::unique_ptr<IConverter> converter);
  // With an IdContentConverter.
  explicit ControlPipe(std::unique_ptr<MessagePipe> pipe);
  ControlPipe(std::unique_ptr<BasePipe> pipe, std::unique_ptr<IConverter> converter);
  ~ControlPipe() override;
  ControlPipe(const ControlPipe&) = delete;
  ControlPipe& operator=(const ControlPipe&) = delete;

  uint32_t GetPid() const;
  // Replaces an earlier handler of the id.
  void Register(uint32_t id, Handler handler);
  void Send(uint32_t id, const std::string& idDesc, const nlohmann::json& payload);

  // Feature id enumerations; the description of a value comes from
  // ToString(value), found in the enumeration's namespace.
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  void Register(E id, Handler handler) {
    Register(static_cast<uint32_t>(id), std::move(handler));
  }
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  void Send(E id, const nlohmann::json& payload) {
    Send(static_cast<uint32_t>(id), std::string(ToString(id)), payload);
  }

  // One received text through the converter and the handlers. JSON errors
  // (unreadable text, no numeric "id", a handler's JSON access) are logged
  // and swallowed; a handler may destroy the owner of handlers.
  static void Dispatch(IConverter& converter, const Handlers& handlers, const std::string& text);

 private:
  void Arm();
  void OnMessage(std::string text, std::error_code ec);

  std::unique_ptr<MessagePipe> pipe_;
  std::unique_ptr<IConverter> converter_;
  Handlers handlers_;
  // A message handed over while re-arming is handled by the running loop,
  // so a long queue does not deepen the stack.
  bool rearming_ = false;
  bool has_pending_ = false;
  std::string pending_text_;
  std::error_code pending_ec_;
};

// {"content": payload, "id": id}
class IdContentConverter : public ControlPipe::IConverter {
 public:
  std::string Dump(uint32_t id, const nlohmann::json& payload) override;
  std::pair<uint32_t, nlohmann::json> Parse(const std::string& text) override;
};

// {"id": id, "message": "<payload as JSON text>"}
class IdMessageConverter : public ControlPipe::IConverter {
 public:
  std::string Dump(uint32_t id, const nlohmann::json& payload) override;
  std::pair<uint32_t, nlohmann::json> Parse(const std::string& text) override;
};

// The payload's own members with "id" set.
class IdFieldConverter : public ControlPipe::IConverter {
 public:
  std::string Dump(uint32_t id, const nlohmann::json& payload) override;
  std::pair<uint32_t, nlohmann::json> Parse(const std::string& text) override;
};

}  // namespace v1
}  // namespace vexa
