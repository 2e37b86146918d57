#include "vexa/data/packet/socket_factory.h"

#include "vexa/base/config.h"
#include "vexa/network/socket/asio/asio_tcp_acceptor.h"
#include "vexa/network/socket/asio/asio_tcp_connector.h"
#include "vexa/network/socket/asio/asio_udp_socket.h"

namespace vexa {
namespace v1 {

namespace {
constexpr int kAsioSockets = 0;
}  // namespace

// The dongle's socket family (type 1) is not built yet; it yields an empty
// pointer like any unknown type.

std::unique_ptr<ITcpAcceptor> CreateTcpAcceptor(asio::io_context& io, bool reuseAddress, bool noDelay) {
  if (Config::GetSocketType() == kAsioSockets) return std::make_unique<AsioTcpAcceptor>(io, reuseAddress, noDelay);
  return nullptr;
}

std::unique_ptr<ITcpConnector> CreateTcpConnector(asio::io_context& io) {
  if (Config::GetSocketType() == kAsioSockets) return std::make_unique<AsioTcpConnector>(io);
  return nullptr;
}

std::unique_ptr<IUdpSocket> CreateUdpSocket(asio::io_context& io, int protocol) {
  if (Config::GetSocketType() == kAsioSockets) return std::make_unique<AsioUdpSocket>(io, protocol);
  return nullptr;
}

}  // namespace v1
}  // namespace vexa
