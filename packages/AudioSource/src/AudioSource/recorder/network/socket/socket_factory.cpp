#include "AudioSource/recorder/network/socket/asio/asio_tcp_connector.h"
#include "AudioSource/recorder/network/socket/i_tcp_socket.h"

namespace audiosource {

std::unique_ptr<ITcpConnector> CreateTcpConnector(asio::io_context& loop) {
  return std::make_unique<AsioTcpConnector>(loop);
}

}  // namespace audiosource
