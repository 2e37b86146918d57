// Makes the transport's acceptors, connectors and UDP sockets of the kind the
// configured socket type names (0: platform sockets, 1: the USB dongle's).
// An unknown type gives an empty pointer.
#pragma once

#include <memory>

#include "vexa/network/socket/i_tcp_acceptor.h"
#include "vexa/network/socket/i_tcp_connector.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace asio {
class io_context;
}

namespace vexa {
namespace v1 {

std::unique_ptr<ITcpAcceptor> CreateTcpAcceptor(asio::io_context& io, bool reuseAddress, bool noDelay);
std::unique_ptr<ITcpConnector> CreateTcpConnector(asio::io_context& io);
std::unique_ptr<IUdpSocket> CreateUdpSocket(asio::io_context& io, int protocol);

}  // namespace v1
}  // namespace vexa
