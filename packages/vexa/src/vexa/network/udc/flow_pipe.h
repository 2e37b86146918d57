// The establish conversation's pipe: every message is one JSON frame
// {"content", "id", "idDesc"} on a message pipe. A received Error frame, a
// receive time-out or an unreadable frame goes to the error handler instead
// of the receive handler; each Recv yields exactly one of the two.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "vexa/context/cipher.h"
#include "vexa/protocol/establish_helper.h"

namespace vexa {
namespace v1 {

class MessagePipe;

class FlowPipe {
 public:
  using Handler = std::function<void(std::pair<MessageId, const nlohmann::json&>)>;
  using ErrorHandler = std::function<void(const std::error_code&)>;

  explicit FlowPipe(std::unique_ptr<MessagePipe> pipe);
  ~FlowPipe();
  FlowPipe(const FlowPipe&) = delete;
  FlowPipe& operator=(const FlowPipe&) = delete;

  void SetErrorHandler(ErrorHandler&& handler);
  // Hands the message pipe over; nothing is sent afterwards.
  std::unique_ptr<MessagePipe> Release();
  // From now on frames are encrypted both ways, unless the method is empty.
  void EnableCrypto(const Cipher& cipher);
  void Send(MessageId id, const nlohmann::json& content);
  void Recv(Handler handler, std::chrono::milliseconds timeout);

  // Reads one received frame: Errc 0 with id and content, the Error frame's
  // code (-11 when it has none or a code of 0 or above), or -9 for a frame
  // that cannot be read. Never throws.
  static std::error_code ReadFrame(const std::string& text, MessageId& id, nlohmann::json& content);
  // The code an Error frame's content carries, read as ReadFrame reads it.
  static std::error_code ReadErrorCode(const nlohmann::json& content);

 private:
  void OnMessage(const Handler& handler, const std::string& text, std::error_code ec);
  void Fail(const std::error_code& ec);

  ErrorHandler error_handler_;
  std::unique_ptr<MessagePipe> pipe_;
  // Callbacks left in a released pipe must not reach a destroyed flow pipe.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace v1
}  // namespace vexa
