#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>

#include "socket_test_util.h"
#include "vexa/network/socket/asio/socket_option.h"

namespace socket_test {

namespace {

// On a closed socket every setter fails, says so once, and raises nothing.
TEST(SocketOptionTest, ClosedSocketFailsWithOneErrorLine) {
  asio::io_context io;
  vexa::TcpStream tcp(io);
  vexa::UdpDatagram udp(io);
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* info;
  };
  const Case cases[] = {
      {"keep alive", [&] { return vexa::EnableKeepAlive(tcp, 60, 60, 100); },
       "Enable TCP socket option: keep alive, idle = 60s, interval = 60s, count = 100"},
      {"dscp tcp", [&] { return vexa::EnableDscp(tcp, 40); }, "Enable socket option: DSCP, dscp = 40"},
      {"dscp udp", [&] { return vexa::EnableDscp(udp, 48); }, "Enable socket option: DSCP, dscp = 48"},
      {"no delay", [&] { return vexa::EnableNoDelay(tcp, true); }, "Enable socket option: no delay, enable = true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogMark mark;
    bool ok = true;
    EXPECT_NO_THROW(ok = c.call());
    EXPECT_FALSE(ok);
    EXPECT_EQ(mark.Count(c.info), 1u);
    EXPECT_EQ(mark.Count("Error when setsockopt"), 1u);
  }
}

TEST(SocketOptionTest, OpenSocketTakesTheValues) {
  asio::io_context io;
  vexa::TcpStream tcp(io);
  tcp.open(asio::ip::tcp::v4());
  EXPECT_TRUE(vexa::EnableKeepAlive(tcp, 7, 8, 9));
  EXPECT_TRUE(vexa::EnableDscp(tcp, 10));
  EXPECT_TRUE(vexa::EnableNoDelay(tcp, true));
  const int fd = tcp.native_handle();
  EXPECT_EQ(GetIntOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
  EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), 7);
  EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), 8);
  EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_KEEPCNT), 9);
  EXPECT_EQ(GetIntOption(fd, IPPROTO_IP, IP_TOS), 40);
  EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_NODELAY), 1);
}

}  // namespace
}  // namespace socket_test
