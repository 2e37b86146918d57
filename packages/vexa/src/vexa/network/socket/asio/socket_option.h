// Option setters for asio sockets. They log what they set and never raise.
#pragma once

// A standard header before asio's: asio 1.22 decides on aligned_alloc from a
// libstdc++ macro, and every translation unit must decide the same way.
#include <cstddef>

#include <asio/any_io_executor.hpp>
#include <asio/basic_datagram_socket.hpp>
#include <asio/basic_stream_socket.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>

namespace vexa {

using TcpStream = asio::basic_stream_socket<asio::ip::tcp, asio::any_io_executor>;
using UdpDatagram = asio::basic_datagram_socket<asio::ip::udp, asio::any_io_executor>;

// SO_KEEPALIVE plus idle time, probe interval (seconds) and probe count; all
// four are attempted. True when all four were set.
bool EnableKeepAlive(TcpStream& socket, int idleSeconds, int intervalSeconds, int count);
// IP_TOS = dscp << 2.
bool EnableDscp(int fd, int dscp);
bool EnableDscp(TcpStream& socket, int dscp);
bool EnableDscp(UdpDatagram& socket, int dscp);
// TCP_NODELAY; false (with an error line) when it cannot be set.
bool EnableNoDelay(TcpStream& socket, bool enable);

}  // namespace vexa
