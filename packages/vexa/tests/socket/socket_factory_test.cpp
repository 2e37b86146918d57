#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>

#include "socket_test_util.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/network/socket/asio/asio_tcp_acceptor.h"
#include "vexa/network/socket/asio/asio_tcp_connector.h"
#include "vexa/network/socket/asio/asio_udp_socket.h"

#include "../config_test_peer.h"

namespace socket_test {

using vexa::v1::ConfigTestPeer;
using vexa::v1::ITcpSocket;

namespace {

class SocketFactoryTest : public IoFixture {
 protected:
  void TearDown() override {
    ConfigTestPeer::SetSocketType(0);
    IoFixture::TearDown();
  }
};

TEST_F(SocketFactoryTest, DefaultTypeGivesAsioSockets) {
  OnIo([&] {
    auto acceptor = vexa::v1::CreateTcpAcceptor(Io(), true, false);
    auto connector = vexa::v1::CreateTcpConnector(Io());
    auto udp = vexa::v1::CreateUdpSocket(Io(), 0);
    EXPECT_NE(dynamic_cast<vexa::AsioTcpAcceptor*>(acceptor.get()), nullptr);
    EXPECT_NE(dynamic_cast<vexa::AsioTcpConnector*>(connector.get()), nullptr);
    EXPECT_NE(dynamic_cast<vexa::AsioUdpSocket*>(udp.get()), nullptr);
  });
}

TEST_F(SocketFactoryTest, AcceptorFlags) {
  struct Case {
    bool reuse;
    bool no_delay;
  };
  UseSystemPorts();
  for (const auto& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(std::to_string(c.reuse) + std::to_string(c.no_delay));
    std::unique_ptr<vexa::v1::ITcpAcceptor> acceptor;
    Endpoint at;
    OnIo([&] {
      acceptor = vexa::v1::CreateTcpAcceptor(Io(), c.reuse, c.no_delay);
      ASSERT_FALSE(acceptor->Listen("127.0.0.1", 0));
      at = acceptor->GetLocalEndpoint();
    });
    const int listen_fd = FindFd(at);
    ASSERT_GE(listen_fd, 0);
    EXPECT_EQ(GetIntOption(listen_fd, SOL_SOCKET, SO_REUSEADDR) != 0, c.reuse);

    Records<Outcome> got;
    std::unique_ptr<ITcpSocket> accepted;
    OnIo([&] {
      acceptor->AsyncAccept([&](std::unique_ptr<ITcpSocket> s, const std::error_code& ec) {
        got.Add({s != nullptr, ec});
        accepted = std::move(s);
      });
    });
    asio::io_context io;
    asio::ip::tcp::socket client(io);
    client.connect({asio::ip::make_address(at.first), at.second});
    ASSERT_TRUE(got.WaitSize(1));
    const auto client_local = client.local_endpoint();
    const int fd = FindFd(at, {client_local.address().to_string(), client_local.port()});
    ASSERT_GE(fd, 0);
    EXPECT_EQ(GetIntOption(fd, IPPROTO_TCP, TCP_NODELAY) != 0, c.no_delay);
    OnIo([&] {
      accepted.reset();
      acceptor.reset();
    });
  }
}

TEST_F(SocketFactoryTest, OtherTypesGiveEmptyPointers) {
  for (int type : {2, 7, -1}) {
    SCOPED_TRACE(type);
    std::unique_ptr<vexa::v1::ITcpAcceptor> before;
    OnIo([&] {
      ConfigTestPeer::SetSocketType(0);
      before = vexa::v1::CreateTcpAcceptor(Io(), true, false);
      ConfigTestPeer::SetSocketType(type);
      EXPECT_EQ(vexa::v1::CreateTcpAcceptor(Io(), true, false), nullptr);
      EXPECT_EQ(vexa::v1::CreateTcpConnector(Io()), nullptr);
      EXPECT_EQ(vexa::v1::CreateUdpSocket(Io(), 100), nullptr);
      // Objects already made keep their kind.
      EXPECT_NE(dynamic_cast<vexa::AsioTcpAcceptor*>(before.get()), nullptr);
      ConfigTestPeer::SetSocketType(0);
      EXPECT_NE(vexa::v1::CreateTcpConnector(Io()), nullptr);
      before.reset();
    });
  }
}

}  // namespace
}  // namespace socket_test
