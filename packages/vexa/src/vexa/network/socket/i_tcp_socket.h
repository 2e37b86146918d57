// One connected TCP stream. Calls and callbacks run on the thread of the
// io context the socket is bound to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vexa {
namespace v1 {

class ITcpSocket {
 public:
  using Endpoint = std::pair<std::string, uint16_t>;
  using ReceiveCallback = std::function<void(const std::error_code&, size_t)>;
  using SendCallback = std::function<void(const std::error_code&)>;

  virtual ~ITcpSocket() = default;

  virtual Endpoint GetLocalEndpoint() const = 0;
  virtual Endpoint GetRemoteEndpoint() const = 0;
  // Blocks until at least one byte has arrived.
  virtual std::error_code Receive(std::vector<uint8_t>& buffer, size_t& received) = 0;
  // Completes once count bytes (or the whole buffer) have arrived, or on error.
  virtual void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, size_t count, ReceiveCallback callback) = 0;
  // Completes as soon as some bytes have arrived.
  virtual void AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback) = 0;
  virtual std::error_code Send(const std::vector<uint8_t>& data) = 0;
  virtual void AsyncSend(std::shared_ptr<std::vector<uint8_t>> data, SendCallback callback) = 0;
  // The blocks in order as one write; by default joined into one buffer.
  virtual void AsyncSendGathered(std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks, SendCallback callback) {
    auto joined = std::make_shared<std::vector<uint8_t>>();
    for (const auto& block : blocks) {
      if (block) joined->insert(joined->end(), block->begin(), block->end());
    }
    AsyncSend(std::move(joined), std::move(callback));
  }
  virtual void Cancel() = 0;
};

}  // namespace v1
}  // namespace vexa
