// TCP connector over asio (IPv4). The outgoing socket is bound to the first
// free port of the configured range and gets keep-alive 60 s / 60 s / 100.
#pragma once

#include <memory>
#include <string>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "vexa/executor/life.h"
#include "vexa/network/socket/asio/socket_option.h"
#include "vexa/network/socket/i_tcp_connector.h"

namespace vexa {

class AsioTcpConnector : public v1::ITcpConnector, private v1::Life {
 public:
  explicit AsioTcpConnector(asio::io_context& io);
  ~AsioTcpConnector() override;

  // A failed connect returns an empty pointer with the error set.
  std::unique_ptr<v1::ITcpSocket> Connect(const std::string& address, uint16_t port, std::error_code& error) override;
  void AsyncConnect(const std::string& address, uint16_t port, ConnectCallback callback) override;
  void Cancel() override;
  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;

 private:
  std::unique_ptr<TcpStream> CreateAndBindSocket(std::error_code& error);

  asio::io_context& io_;
  std::string remote_address_;
  uint16_t remote_port_ = 0;
  std::unique_ptr<TcpStream> pending_;
};

}  // namespace vexa
