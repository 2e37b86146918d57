// TCP acceptor over asio (IPv4). Listens on the first free port of the
// configured range unless a port is given.
#pragma once

// A standard header before asio's: asio 1.22 decides on aligned_alloc from a
// libstdc++ macro, and every translation unit must decide the same way.
#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "vexa/executor/life.h"
#include "vexa/network/socket/i_tcp_acceptor.h"

namespace vexa {

class AsioTcpAcceptor : public v1::ITcpAcceptor, private v1::Life {
 public:
  // Opens an IPv4 acceptor; reuseAddress sets SO_REUSEADDR, noDelay sets
  // TCP_NODELAY on every accepted socket.
  AsioTcpAcceptor(asio::io_context& io, bool reuseAddress, bool noDelay);
  ~AsioTcpAcceptor() override;

  std::error_code Listen(const std::string& address, uint16_t port) override;
  std::unique_ptr<v1::ITcpSocket> Accept(std::error_code& error) override;
  void AsyncAccept(AcceptCallback callback) override;
  void Cancel() override;
  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;

 private:
  std::error_code DoListen(const asio::ip::address& address, uint16_t port);
  std::error_code Reopen();

  asio::io_context& io_;
  asio::ip::tcp::acceptor acceptor_;
  bool reuse_address_;
  bool no_delay_;
};

}  // namespace vexa
