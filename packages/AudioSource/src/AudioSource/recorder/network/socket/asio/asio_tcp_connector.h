#pragma once

#include <memory>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "AudioSource/recorder/network/socket/i_tcp_socket.h"
#include "AudioSource/recorder/network/socket/life.h"

namespace audiosource {

class AsioTcpConnector : public ITcpConnector, public Life {
 public:
  explicit AsioTcpConnector(asio::io_context& loop);
  ~AsioTcpConnector() override;

  std::unique_ptr<ITcpSocket> Connect(const std::string& address, uint16_t port, std::error_code& ec) override;
  void AsyncConnect(const std::string& address, uint16_t port, ConnectCallback callback) override;
  void Cancel() override;
  TcpEndpoint GetLocalEndpoint() const override;
  TcpEndpoint GetRemoteEndpoint() const override;

 private:
  std::unique_ptr<asio::ip::tcp::socket> CreateSocket(std::error_code& ec);

  asio::io_context& loop_;
  std::string remote_address_;
  uint16_t remote_port_ = 0;
  std::unique_ptr<asio::ip::tcp::socket> pending_;
};

}  // namespace audiosource
