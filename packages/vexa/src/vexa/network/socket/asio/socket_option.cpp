#include "vexa/network/socket/asio/socket_option.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "kvlog/log_fmt.h"

namespace vexa {

namespace {

bool SetInt(int fd, int level, int name, int value) {
  return ::setsockopt(fd, level, name, &value, sizeof(value)) == 0;
}

}  // namespace

bool EnableKeepAlive(TcpStream& socket, int idleSeconds, int intervalSeconds, int count) {
  KVLOGI("VEXA", "Enable TCP socket option: keep alive, idle = {}s, interval = {}s, count = {}", idleSeconds,
         intervalSeconds, count);
  const int fd = socket.native_handle();
  bool ok = SetInt(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
#ifdef TCP_KEEPIDLE
  ok = SetInt(fd, IPPROTO_TCP, TCP_KEEPIDLE, idleSeconds) && ok;
#else
  ok = SetInt(fd, IPPROTO_TCP, TCP_KEEPALIVE, idleSeconds) && ok;
#endif
  ok = SetInt(fd, IPPROTO_TCP, TCP_KEEPINTVL, intervalSeconds) && ok;
  ok = SetInt(fd, IPPROTO_TCP, TCP_KEEPCNT, count) && ok;
  if (!ok) KVLOGE("VEXA", "Error when setsockopt");
  return ok;
}

bool EnableDscp(int fd, int dscp) {
  KVLOGI("VEXA", "Enable socket option: DSCP, dscp = {}", dscp);
  if (!SetInt(fd, IPPROTO_IP, IP_TOS, dscp << 2)) {
    KVLOGE("VEXA", "Error when setsockopt");
    return false;
  }
  return true;
}

bool EnableDscp(TcpStream& socket, int dscp) { return EnableDscp(socket.native_handle(), dscp); }

bool EnableDscp(UdpDatagram& socket, int dscp) { return EnableDscp(socket.native_handle(), dscp); }

bool EnableNoDelay(TcpStream& socket, bool enable) {
  KVLOGI("VEXA", "Enable socket option: no delay, enable = {}", enable);
  std::error_code ec;
  socket.set_option(asio::ip::tcp::no_delay(enable), ec);
  // Runs inside completion handlers: a failure is reported, never raised.
  if (ec) {
    KVLOGE("VEXA", "Error when setsockopt");
    return false;
  }
  return true;
}

}  // namespace vexa
