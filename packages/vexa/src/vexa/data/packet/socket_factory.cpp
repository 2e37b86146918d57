#include "vexa/data/packet/socket_factory.h"

#include "vexa/base/config.h"
#include "vexa/network/socket/asio/asio_tcp_acceptor.h"
#include "vexa/network/socket/asio/asio_tcp_connector.h"
#include "vexa/network/socket/asio/asio_udp_socket.h"
#include "vexa/network/socket/usb/usb_tcp_connector.h"
#include "vexa/network/socket/usb/usb_udp_socket.h"

namespace vexa {
namespace v1 {

namespace {
constexpr int kAsioSockets = 0;
constexpr int kUsbSockets = 1;
}  // namespace

std::unique_ptr<ITcpAcceptor> CreateTcpAcceptor(asio::io_context& io, bool reuseAddress, bool noDelay) {
  const int type = Config::GetSocketType();
  if (type == kAsioSockets) return std::make_unique<AsioTcpAcceptor>(io, reuseAddress, noDelay);
  if (type == kUsbSockets) return std::make_unique<UsbTcpAcceptor>();
  return nullptr;
}

std::unique_ptr<ITcpConnector> CreateTcpConnector(asio::io_context& io) {
  const int type = Config::GetSocketType();
  if (type == kAsioSockets) return std::make_unique<AsioTcpConnector>(io);
  if (type == kUsbSockets) return std::make_unique<UsbTcpConnector>(io);
  return nullptr;
}

std::unique_ptr<IUdpSocket> CreateUdpSocket(asio::io_context& io, int protocol) {
  const int type = Config::GetSocketType();
  if (type == kAsioSockets) return std::make_unique<AsioUdpSocket>(io, protocol);
  if (type == kUsbSockets) return std::make_unique<UsbUdpSocket>(io, protocol);
  return nullptr;
}

}  // namespace v1
}  // namespace vexa
