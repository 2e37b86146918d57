#include "vexa/network/udc/message_pipe.h"

#include <asio/error.hpp>
#include <nlohmann/json.hpp>

#include <utility>

#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/log_tag.h"
#include "vexa/network/udc/secret_mask.h"

namespace vexa {
namespace v1 {

MessagePipe::MessagePipe(std::unique_ptr<BasePipe> pipe) : pipe_(std::move(pipe)), timer_(pipe_->GetIoContext()) {
  pipe_->Recv([this](std::vector<uint8_t>&& bytes, const nlohmann::json&) { OnBuffer(std::move(bytes)); });
}

// Members go in reverse order: the timer first (its wait completes as
// cancelled and the base pipe's guard drops it), then the handler, the queue
// and the base pipe.
MessagePipe::~MessagePipe() = default;

uint32_t MessagePipe::GetPid() const { return pipe_->GetPid(); }

void MessagePipe::EnableCrypto(const Cipher& cipher) {
  if (cipher.method.empty()) return;
  pipe_->AppendNode<CryptoPipeNode>(cipher, false);
}

void MessagePipe::Send(const std::string& message) {
  KVLOGI(kLogTag, "[{}] Send: {}", pipe_->GetPid(), MaskSecrets(message));
  pipe_->ForceSend(std::vector<uint8_t>(message.begin(), message.end()), nlohmann::json());
}

void MessagePipe::Recv(Handler handler) {
  std::swap(handler_, handler);
  if (!queue_.empty() && handler_) {
    std::string text = std::move(queue_.front());
    queue_.pop_front();
    Deliver(text, std::error_code());
  }
}

void MessagePipe::Recv(Handler handler, std::chrono::milliseconds timeout) {
  timer_.expires_after(timeout);
  const uint64_t generation = ++wait_generation_;
  wait_pending_ = true;
  timer_.async_wait(pipe_->Guard([this, generation](const std::error_code& ec) {
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
      KVLOGW(kLogTag, "Error({}) when timer async_wait: {}", ec.value(), ec.message());
      return;
    }
    // A message already won this wait, or a newer timed Recv replaced it.
    if (generation != wait_generation_ || !wait_pending_) return;
    wait_pending_ = false;
    if (!handler_) return;
    Deliver(std::string(), make_error_code(Errc::kEstablishTimeout));
  }));
  Recv([this, generation, handler = std::move(handler)](const std::string& text, std::error_code ec) {
    if (generation == wait_generation_ && wait_pending_) {
      wait_pending_ = false;
      timer_.cancel();
    }
    handler(text, ec);
  });
}

void MessagePipe::OnBuffer(std::vector<uint8_t>&& bytes) {
  std::string text(bytes.begin(), bytes.end());
  if (!handler_) {
    queue_.push_back(std::move(text));
    return;
  }
  Deliver(text, std::error_code());
}

void MessagePipe::Deliver(const std::string& text, std::error_code ec) {
  KVLOGI(kLogTag, "[{}] Recv: {}", pipe_->GetPid(), MaskSecrets(text));
  Handler handler = std::move(handler_);
  handler_ = nullptr;
  // The handler may re-arm, or destroy this pipe: nothing is touched after.
  handler(text, ec);
}

}  // namespace v1
}  // namespace vexa
