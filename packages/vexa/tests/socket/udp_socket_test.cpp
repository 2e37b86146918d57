#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <asio/error.hpp>
#include <asio/ip/bad_address_cast.hpp>

#include <thread>

#include "socket_test_util.h"
#include "vexa/network/socket/asio/asio_udp_socket.h"

namespace socket_test {

using vexa::AsioUdpSocket;

namespace {

struct Datagram {
  std::error_code ec;
  size_t n = 0;
  std::string address;
  uint16_t port = 0;
};

class UdpSocketTest : public IoFixture {
 protected:
  std::unique_ptr<AsioUdpSocket> Make() {
    std::unique_ptr<AsioUdpSocket> s;
    OnIo([&] { s = std::make_unique<AsioUdpSocket>(Io(), 0); });
    return s;
  }
  void Drop(std::unique_ptr<AsioUdpSocket>& s) {
    OnIo([&] { s.reset(); });
  }
  void Receive(AsioUdpSocket& s, std::shared_ptr<std::vector<uint8_t>> buffer, Records<Datagram>& out) {
    OnIo([&] {
      s.AsyncReceive(std::move(buffer), [&out](const std::error_code& ec, size_t n, const std::string& a, uint16_t p) {
        out.Add({ec, n, a, p});
      });
    });
  }
};

TEST_F(UdpSocketTest, BindWalksTheRange) {
  struct Case {
    const char* name;
    size_t held;  // first usable ports taken
    std::error_code result;
  };
  const size_t usable = kHigh - kFirstUsable + 1;
  const Case cases[] = {
      {"two taken", 2, {}},
      {"all taken", usable, asio::error::address_in_use},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortHolder holder;
    for (size_t i = 0; i < c.held; ++i) holder.HoldUdp(static_cast<uint16_t>(kFirstUsable + i));
    auto s = Make();
    LogMark mark;
    std::error_code ec;
    Endpoint local;
    OnIo([&] {
      ec = s->Bind("", 0);
      local = s->GetLocalEndpoint();
    });
    EXPECT_EQ(ec, c.result) << ec.message();
    const size_t tried = c.result ? usable : c.held + 1;
    EXPECT_EQ(mark.Count("Try bind :"), tried);
    EXPECT_EQ(mark.Count("Fail to bind :"), c.held);
    EXPECT_EQ(mark.Count("Fail to bind :" + std::to_string(kFirstUsable) + ", ec[98]: "), 1u);
    if (!c.result) { EXPECT_EQ(local.second, kFirstUsable + c.held); }
    EXPECT_EQ(mark.Count("No available port"), 0u);
    Drop(s);
  }
}

TEST_F(UdpSocketTest, DatagramsNameTheSender) {
  auto a = Make();
  auto b = Make();
  Endpoint at_a, at_b;
  OnIo([&] {
    ASSERT_FALSE(a->Bind("127.0.0.1", 0));
    ASSERT_FALSE(b->Bind("127.0.0.2", 0));
    at_a = a->GetLocalEndpoint();
    at_b = b->GetLocalEndpoint();
  });
  EXPECT_EQ(at_a.first, "127.0.0.1");
  EXPECT_EQ(at_b.first, "127.0.0.2");
  Records<Datagram> got;
  auto buffer = std::make_shared<std::vector<uint8_t>>(64);
  Receive(*a, buffer, got);
  std::error_code ec;
  OnIo([&] { ec = b->SendTo({5, 6, 7}, at_a.first, at_a.second); });
  EXPECT_FALSE(ec);
  ASSERT_TRUE(got.WaitSize(1));
  const auto d = got.Get()[0];
  EXPECT_FALSE(d.ec);
  EXPECT_EQ(d.n, 3u);
  EXPECT_EQ(d.address, "127.0.0.2");
  EXPECT_EQ(d.port, at_b.second);
  EXPECT_EQ((*buffer)[2], 7);

  // Blocking receive, and the connected default peer.
  std::string from;
  uint16_t from_port = 0;
  size_t n = 0;
  std::vector<uint8_t> room(16);
  OnIo([&] {
    EXPECT_FALSE(a->Connect(at_b.first, at_b.second));
    EXPECT_FALSE(b->SendTo({1}, at_a.first, at_a.second));
    ec = a->Receive(room, from, from_port, n);
  });
  EXPECT_FALSE(ec);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(from, "127.0.0.2");
  EXPECT_EQ(from_port, at_b.second);

  const int fd = FindFd(at_b, {}, SOCK_DGRAM);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(GetIntOption(fd, IPPROTO_IP, IP_TOS), 0xC0);
  Drop(a);
  Drop(b);
}

TEST_F(UdpSocketTest, DscpLineOnCreation) {
  LogMark mark;
  auto s = Make();
  EXPECT_EQ(mark.Count("Enable socket option: DSCP, dscp = 48"), 1u);
  Drop(s);
}

TEST_F(UdpSocketTest, CancelAndDestroyWithReceivePending) {
  auto s = Make();
  OnIo([&] { ASSERT_FALSE(s->Bind("127.0.0.1", 0)); });
  Records<Datagram> got;
  Receive(*s, std::make_shared<std::vector<uint8_t>>(16), got);
  OnIo([&] { s->Cancel(); });
  ASSERT_TRUE(got.WaitSize(1));
  EXPECT_EQ(got.Get()[0].ec, asio::error::operation_aborted);
  EXPECT_EQ(got.Get()[0].address, "");
  EXPECT_EQ(got.Get()[0].port, 0);

  LogMark mark;
  Receive(*s, std::make_shared<std::vector<uint8_t>>(16), got);
  Drop(s);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(got.Size(), 1u);
  EXPECT_EQ(mark.Count("close udp socket"), 1u);
}

TEST_F(UdpSocketTest, UnparsableAddressesAreErrors) {
  auto s = Make();
  LogMark mark;
  std::error_code bind_ec, connect_ec, send_ec;
  OnIo([&] {
    EXPECT_NO_THROW(bind_ec = s->Bind("not-an-ip", 0));
    EXPECT_NO_THROW(connect_ec = s->Connect("not-an-ip", 4000));
    EXPECT_NO_THROW(send_ec = s->SendTo({1, 2}, "bogus", 4001));
  });
  EXPECT_EQ(bind_ec, asio::error::invalid_argument);
  EXPECT_EQ(connect_ec, asio::error::invalid_argument);
  EXPECT_TRUE(send_ec);
  EXPECT_EQ(mark.Count("Fail to bind not-an-ip:"), 1u);
  EXPECT_EQ(mark.Count("Fail to connect not-an-ip:4000"), 1u);
  EXPECT_EQ(mark.Count("Catch a exception when send udp data to bogus:4001, "), 1u);
  Drop(s);
}

TEST_F(UdpSocketTest, MulticastOptionsOnLoopback) {
  const char* group = "239.255.0.1";
  struct Case {
    const char* iface;
    int loop_after;
  };
  const Case cases[] = {{"127.0.0.1", 1}, {"127.0.0.2", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iface);
    auto s = Make();
    Endpoint local;
    OnIo([&] {
      ASSERT_FALSE(s->Bind("127.0.0.1", 0));
      local = s->GetLocalEndpoint();
    });
    const int fd = FindFd(local, {}, SOCK_DGRAM);
    ASSERT_GE(fd, 0);
    const int off = 0;
    ASSERT_EQ(::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof(off)), 0);
    OnIo([&] {
      EXPECT_NO_THROW(s->JoinMulticastGroup(group, c.iface));
    });
    EXPECT_EQ(GetIntOption(fd, IPPROTO_IP, IP_MULTICAST_LOOP) & 0xff, c.loop_after);
    OnIo([&] { EXPECT_NO_THROW(s->LeaveMulticastGroup(group, c.iface)); });
    Drop(s);
  }

  auto s = Make();
  Endpoint local;
  OnIo([&] {
    ASSERT_FALSE(s->Bind("127.0.0.1", 0));
    local = s->GetLocalEndpoint();
    EXPECT_NO_THROW(s->SetOutboundInterface("127.0.0.1"));
    EXPECT_THROW(s->JoinMulticastGroup("ff02::1", "127.0.0.1"), asio::ip::bad_address_cast);
    EXPECT_THROW(s->JoinMulticastGroup("not-a-group", "127.0.0.1"), std::system_error);
  });
  const int fd = FindFd(local, {}, SOCK_DGRAM);
  ASSERT_GE(fd, 0);
  in_addr iface{};
  socklen_t len = sizeof(iface);
  ASSERT_EQ(::getsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &iface, &len), 0);
  EXPECT_EQ(iface.s_addr, ::inet_addr("127.0.0.1"));
  // The IPv6 group joined nothing: leaving the v4 group fails.
  OnIo([&] { EXPECT_THROW(s->LeaveMulticastGroup(group, "127.0.0.1"), std::system_error); });
  Drop(s);
}

}  // namespace
}  // namespace socket_test
