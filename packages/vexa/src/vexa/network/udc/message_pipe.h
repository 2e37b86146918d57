// Whole text messages over a base pipe: one text is one buffer. Messages that
// arrive while nobody asks wait in an unbounded queue; Recv hands out one per
// call, optionally with a time limit. Used on the base pipe's io context only.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <asio/steady_timer.hpp>

#include "vexa/context/cipher.h"
#include "vexa/network/udc/base_pipe.h"

namespace vexa {
namespace v1 {

class MessagePipe {
 public:
  using Handler = std::function<void(const std::string&, std::error_code)>;

  // Starts receiving at once.
  explicit MessagePipe(std::unique_ptr<BasePipe> pipe);
  ~MessagePipe();
  MessagePipe(const MessagePipe&) = delete;
  MessagePipe& operator=(const MessagePipe&) = delete;

  uint32_t GetPid() const;
  // Adds a crypto node unless the method is empty.
  void EnableCrypto(const Cipher& cipher);
  void Send(const std::string& message);
  // One-shot: the next message (the oldest queued one at once) goes to
  // handler; an earlier armed handler is dropped uncalled.
  void Recv(Handler handler);
  // The same, or an empty text with Errc -13 once the time is up.
  void Recv(Handler handler, std::chrono::milliseconds timeout);

 private:
  void OnBuffer(std::vector<uint8_t>&& bytes);
  void Deliver(const std::string& text, std::error_code ec);

  std::unique_ptr<BasePipe> pipe_;
  std::deque<std::string> queue_;
  Handler handler_;
  asio::steady_timer timer_;
  // Identifies the live timed wait: an expiry of an older wait, or one that
  // lost the race against a message in the same turn, is dropped.
  uint64_t wait_generation_ = 0;
  bool wait_pending_ = false;
};

}  // namespace v1
}  // namespace vexa
