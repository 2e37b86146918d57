// TCP connections through the USB dongle: a connector that runs the blocking
// dongle calls on a thread of its own and hands sockets back on the io
// context, and an acceptor that never accepts (the dongle offers no
// incoming connections).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "vexa/network/socket/i_tcp_acceptor.h"
#include "vexa/network/socket/i_tcp_connector.h"

namespace asio {
class io_context;
}

namespace vexa {

class UsbTcpConnector : public v1::ITcpConnector {
 public:
  explicit UsbTcpConnector(asio::io_context& io);
  ~UsbTcpConnector() override;

  std::unique_ptr<v1::ITcpSocket> Connect(const std::string& ip, uint16_t port, std::error_code& ec) override;
  // One handler call per request, posted to the io context; a request still
  // waiting is replaced and its handler never called.
  void AsyncConnect(const std::string& ip, uint16_t port, ConnectCallback handler) override;
  // Aborts a dongle call the attempt is blocked in.
  void Cancel() override;
  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;

 private:
  void Run();
  // Leaves the descriptor (> 0) of a connected socket, or 0 or less.
  void ConnectImpl(const std::string ip, uint16_t port, std::error_code& ec);

  asio::io_context& io_;
  std::atomic<int> fd_{0};
  std::string ip_;
  uint16_t port_ = 0;
  ConnectCallback handler_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<bool> running_{true};
  std::thread thread_;
};

class UsbTcpAcceptor : public v1::ITcpAcceptor {
 public:
  std::error_code Listen(const std::string& ip, uint16_t port) override;
  std::unique_ptr<v1::ITcpSocket> Accept(std::error_code& ec) override;
  void AsyncAccept(AcceptCallback handler) override;
  void Cancel() override;
  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;
};

}  // namespace vexa
