// A callback may destroy the object that called it; run under AddressSanitizer
// this shows that nothing touches the object afterwards.
#include <gtest/gtest.h>

#include <asio/write.hpp>

#include "socket_test_util.h"
#include "vexa/network/line/tcp_connector_decorator.h"
#include "vexa/network/socket/asio/asio_tcp_acceptor.h"
#include "vexa/network/socket/asio/asio_tcp_connector.h"
#include "vexa/network/socket/asio/asio_udp_socket.h"

namespace socket_test {

using vexa::v1::ITcpSocket;

namespace {

class CallbackDestroysCallerTest : public IoFixture {
 protected:
  void SetUp() override {
    IoFixture::SetUp();
    UseSystemPorts();
  }
};

TEST_F(CallbackDestroysCallerTest, AcceptConnectAndReceive) {
  std::unique_ptr<vexa::AsioTcpAcceptor> acceptor;
  std::unique_ptr<vexa::AsioTcpConnector> connector;
  std::unique_ptr<ITcpSocket> server, client;
  Records<Outcome> got;
  OnIo([&] {
    acceptor = std::make_unique<vexa::AsioTcpAcceptor>(Io(), true, true);
    ASSERT_FALSE(acceptor->Listen("127.0.0.1", 0));
    const uint16_t port = acceptor->GetLocalEndpoint().second;
    acceptor->AsyncAccept([&](std::unique_ptr<ITcpSocket> s, const std::error_code& ec) {
      acceptor.reset();
      server = std::move(s);
      got.Add({server != nullptr, ec});
    });
    connector = std::make_unique<vexa::AsioTcpConnector>(Io());
    connector->AsyncConnect("127.0.0.1", port, [&](std::unique_ptr<ITcpSocket> s, const std::error_code& ec) {
      connector.reset();
      client = std::move(s);
      got.Add({client != nullptr, ec});
    });
  });
  ASSERT_TRUE(got.WaitSize(2));
  for (const auto& o : got.Get()) {
    EXPECT_TRUE(o.has_socket);
    EXPECT_FALSE(o.ec);
  }

  // Receive callbacks that destroy their socket.
  auto buffer = std::make_shared<std::vector<uint8_t>>(4);
  OnIo([&] {
    server->AsyncReceive(buffer, 4, [&](const std::error_code& ec, size_t n) {
      server.reset();
      got.Add({false, ec});
    });
    client->AsyncReceiveSome(std::make_shared<std::vector<uint8_t>>(4), [&](const std::error_code& ec, size_t) {
      client.reset();
      got.Add({false, ec});
    });
    client->AsyncSend(std::make_shared<std::vector<uint8_t>>(4, 1), [](const std::error_code&) {});
  });
  ASSERT_TRUE(got.WaitSize(3));
  OnIo([&] {
    if (client) client->Cancel();
  });
  ASSERT_TRUE(got.WaitSize(4));
}

TEST_F(CallbackDestroysCallerTest, FailedConnectAndUdpReceive) {
  std::unique_ptr<vexa::AsioTcpConnector> connector;
  std::unique_ptr<vexa::AsioUdpSocket> a, b;
  Records<Outcome> got;
  const uint16_t refused = RefusedPort();
  OnIo([&] {
    connector = std::make_unique<vexa::AsioTcpConnector>(Io());
    connector->AsyncConnect("127.0.0.1", refused, [&](std::unique_ptr<ITcpSocket> s, const std::error_code& ec) {
      connector.reset();
      got.Add({s != nullptr, ec});
    });
    a = std::make_unique<vexa::AsioUdpSocket>(Io(), 0);
    b = std::make_unique<vexa::AsioUdpSocket>(Io(), 0);
    ASSERT_FALSE(a->Bind("127.0.0.1", 0));
    a->AsyncReceive(std::make_shared<std::vector<uint8_t>>(8),
                    [&](const std::error_code& ec, size_t, const std::string&, uint16_t) {
                      a.reset();
                      got.Add({false, ec});
                    });
    EXPECT_FALSE(b->SendTo({1, 2}, "127.0.0.1", a->GetLocalEndpoint().second));
  });
  ASSERT_TRUE(got.WaitSize(2));
  EXPECT_FALSE(got.Get()[0].has_socket);
  EXPECT_TRUE(got.Get()[0].ec);
  OnIo([&] { b.reset(); });
}

TEST_F(CallbackDestroysCallerTest, DecoratorTimeOutAndAnswer) {
  SilentPeer silent;
  const uint16_t refused = RefusedPort();
  for (const uint16_t port : {silent.port(), refused}) {
    std::unique_ptr<vexa::TcpConnectorDecorator> decorator;
    Records<Outcome> got;
    OnIo([&] {
      decorator = std::make_unique<vexa::TcpConnectorDecorator>(std::make_shared<vexa::AsioTcpConnector>(Io()));
      decorator->AsyncConnect(
          "127.0.0.1", port,
          [&](std::unique_ptr<ITcpSocket> s, const std::error_code& ec) {
            decorator.reset();
            got.Add({s != nullptr, ec});
          },
          std::chrono::milliseconds(50));
    });
    ASSERT_TRUE(got.WaitSize(1));
    EXPECT_FALSE(got.Get()[0].has_socket);
    EXPECT_TRUE(got.Get()[0].ec);
    OnIo([] {});
  }
}

}  // namespace
}  // namespace socket_test
