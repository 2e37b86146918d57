#include "AudioSource/recorder/network/socket/asio/socket_option.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

bool EnableKeepAlive(asio::ip::tcp::socket& socket, int idle_s, int interval_s, int count) {
  KVLOGI(kLogTag, "Enable TCP socket option: keep alive, idle = {}s, interval = {}s, count = {}", idle_s, interval_s,
         count);
  const int fd = socket.native_handle();
  const int on = 1;
  bool ok = setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) == 0;
  ok = (setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle_s, sizeof(idle_s)) == 0) && ok;
  ok = (setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval_s, sizeof(interval_s)) == 0) && ok;
  ok = (setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof(count)) == 0) && ok;
  if (!ok) {
    KVLOGE(kLogTag, "Error when setsockopt");
    return false;
  }
  return true;
}

bool EnableDscp(asio::ip::tcp::socket& socket, int dscp) { return EnableDscp(socket.native_handle(), dscp); }

bool EnableDscp(int handle, int dscp) {
  KVLOGI(kLogTag, "Enable socket option: DSCP, dscp = {}", dscp);
  const int tos = dscp << 2;
  if (setsockopt(handle, IPPROTO_IP, IP_TOS, &tos, sizeof(tos)) != 0) {
    KVLOGE(kLogTag, "Error when setsockopt");
    return false;
  }
  return true;
}

}  // namespace audiosource
