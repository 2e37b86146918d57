// Client side TCP layer of the network recorder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace asio {
class io_context;
}

namespace audiosource {

// IP address text and port.
using TcpEndpoint = std::pair<std::string, uint16_t>;

class ITcpSocket {
 public:
  using ReceiveCallback = std::function<void(std::error_code, size_t)>;
  using SendCallback = std::function<void(std::error_code)>;

  virtual ~ITcpSocket() = default;
  virtual TcpEndpoint GetLocalEndpoint() const = 0;
  virtual TcpEndpoint GetRemoteEndpoint() const = 0;
  // Blocks until some bytes arrive; stores up to buffer.size() bytes.
  virtual std::error_code Receive(std::vector<uint8_t>& buffer, size_t& count) = 0;
  // Completes once exactly count bytes are read into the front of the buffer.
  virtual void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, size_t count, ReceiveCallback callback) = 0;
  // Completes once at least one byte is read; the peer's close is end of file.
  virtual void AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback) = 0;
  virtual std::error_code Send(const std::vector<uint8_t>& data) = 0;
  virtual void AsyncSend(std::shared_ptr<std::vector<uint8_t>> data, SendCallback callback) = 0;
  virtual void Cancel() = 0;
};

class ITcpConnector {
 public:
  using ConnectCallback = std::function<void(std::unique_ptr<ITcpSocket>, std::error_code)>;

  virtual ~ITcpConnector() = default;
  virtual std::unique_ptr<ITcpSocket> Connect(const std::string& address, uint16_t port, std::error_code& ec) = 0;
  // Returns at once; the callback runs on the event loop, once per attempt.
  virtual void AsyncConnect(const std::string& address, uint16_t port, ConnectCallback callback) = 0;
  virtual void Cancel() = 0;
  virtual TcpEndpoint GetLocalEndpoint() const = 0;
  virtual TcpEndpoint GetRemoteEndpoint() const = 0;
};

std::unique_ptr<ITcpConnector> CreateTcpConnector(asio::io_context& loop);

}  // namespace audiosource
