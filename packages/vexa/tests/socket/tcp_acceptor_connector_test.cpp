#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>

#include <asio/connect.hpp>
#include <asio/error.hpp>

#include <atomic>
#include <thread>

#include "socket_test_util.h"
#include "vexa/base/config.h"
#include "vexa/network/socket/asio/asio_tcp_acceptor.h"
#include "vexa/network/socket/asio/asio_tcp_connector.h"

namespace socket_test {

using vexa::AsioTcpAcceptor;
using vexa::AsioTcpConnector;
using vexa::v1::ITcpSocket;

namespace {

class TcpAcceptConnectTest : public IoFixture {
 protected:
  // Records an accept or connect outcome, keeping the socket on Io.
  auto Recorder(Records<Outcome>& records, std::unique_ptr<ITcpSocket>& keep) {
    return [&records, &keep](std::unique_ptr<ITcpSocket> socket, const std::error_code& ec) {
      EXPECT_EQ(socket == nullptr, static_cast<bool>(ec)) << ec.message();
      records.Add({socket != nullptr, ec});
      keep = std::move(socket);
    };
  }
};

struct ListenCase {
  const char* name;
  uint16_t range_low, range_high;
  std::vector<uint16_t> held;  // offsets from the first usable port; 255: every usable port
  uint16_t port;               // argument of Listen (0: the range)
  std::error_code result;
  int expected_port;  // -1: any non-zero port
  size_t error_lines;
};

TEST_F(TcpAcceptConnectTest, ListenWalksTheRange) {
  const uint16_t usable = kHigh - kFirstUsable + 1;
  const ListenCase cases[] = {
      {"two taken", kLow, kHigh, {0, 1}, 0, {}, kFirstUsable + 2, 2},
      {"all taken", kLow, kHigh, {255}, 0, asio::error::address_in_use, 0, usable},
      {"given port free", kLow, kHigh, {0}, kFirstUsable + 5, {}, kFirstUsable + 5, 0},
      {"given port taken", kLow, kHigh, {0}, kFirstUsable, asio::error::address_in_use, 0, 1},
      {"no range", 0, 0, {}, 0, {}, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({c.range_low, c.range_high}));
    PortHolder holder;
    for (uint16_t off : c.held) {
      if (off == 255) {
        for (uint32_t p = kFirstUsable; p <= kHigh; ++p) holder.HoldTcp(static_cast<uint16_t>(p));
      } else {
        holder.HoldTcp(kFirstUsable + off);
      }
    }
    LogMark mark;
    std::error_code ec;
    Endpoint local;
    std::unique_ptr<AsioTcpAcceptor> acceptor;
    OnIo([&] {
      acceptor = std::make_unique<AsioTcpAcceptor>(Io(), true, false);
      ec = acceptor->Listen("", c.port);
      local = acceptor->GetLocalEndpoint();
    });
    EXPECT_EQ(ec, c.result) << ec.message();
    EXPECT_EQ(mark.Count("Error when listen at "), c.error_lines);
    if (!c.result) {
      EXPECT_EQ(local.first, "0.0.0.0");
      if (c.expected_port >= 0) {
        EXPECT_EQ(local.second, c.expected_port);
      } else {
        EXPECT_NE(local.second, 0);
      }
      EXPECT_EQ(mark.Count("Listen at 0.0.0.0:" + std::to_string(local.second)), 1u);
      EXPECT_EQ(mark.Count("No available port, fail to listen"), 0u);
    } else if (c.port == 0) {
      const auto lines = mark.Lines("Error when listen at ");
      ASSERT_FALSE(lines.empty());
      EXPECT_NE(lines.front().find("Error when listen at " + std::to_string(kFirstUsable) + ": "),
                std::string::npos);
      EXPECT_NE(lines.back().find("Error when listen at " + std::to_string(kHigh) + ": "), std::string::npos);
      EXPECT_EQ(mark.Count("No available port, fail to listen"), 1u);
      // A freed port lets a second Listen on the same acceptor succeed.
      holder.ReleaseTcp(kFirstUsable + 7);
      OnIo([&] {
        ec = acceptor->Listen("", 0);
        local = acceptor->GetLocalEndpoint();
      });
      EXPECT_FALSE(ec) << ec.message();
      EXPECT_EQ(local.second, kFirstUsable + 7);
    }
    OnIo([&] { acceptor.reset(); });
  }
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({kLow, kHigh}));
}

TEST_F(TcpAcceptConnectTest, UnparsableListenAddressIsAnError) {
  LogMark mark;
  std::error_code ec;
  OnIo([&] {
    AsioTcpAcceptor acceptor(Io(), true, false);
    ec = acceptor.Listen("not-an-ip", 0);
  });
  EXPECT_EQ(ec, asio::error::invalid_argument);
  EXPECT_EQ(mark.Count("Error when listen at "), 1u);
}

TEST_F(TcpAcceptConnectTest, AcceptAndConnectDeliverSockets) {
  for (const bool no_delay : {false, true}) {
    SCOPED_TRACE(no_delay ? "no delay" : "nagle");
    LogMark mark;
    Records<Outcome> accepted_r, connected_r;
    std::unique_ptr<ITcpSocket> accepted, connected;
    std::unique_ptr<AsioTcpAcceptor> acceptor;
    std::unique_ptr<AsioTcpConnector> connector;
    Endpoint listen_at, pending_local, pending_remote;
    OnIo([&] {
      acceptor = std::make_unique<AsioTcpAcceptor>(Io(), true, no_delay);
      ASSERT_FALSE(acceptor->Listen("127.0.0.1", 0));
      listen_at = acceptor->GetLocalEndpoint();
      EXPECT_EQ(acceptor->GetRemoteEndpoint(), Endpoint("", 0));
      acceptor->AsyncAccept(Recorder(accepted_r, accepted));
      connector = std::make_unique<AsioTcpConnector>(Io());
      connector->AsyncConnect("127.0.0.1", listen_at.second, Recorder(connected_r, connected));
      pending_local = connector->GetLocalEndpoint();
      pending_remote = connector->GetRemoteEndpoint();
    });
    EXPECT_EQ(listen_at, Endpoint("127.0.0.1", kFirstUsable));
    EXPECT_EQ(pending_remote, Endpoint("127.0.0.1", listen_at.second));
    ASSERT_TRUE(accepted_r.WaitSize(1));
    ASSERT_TRUE(connected_r.WaitSize(1));
    EXPECT_TRUE(accepted_r.Get()[0].has_socket);
    EXPECT_FALSE(accepted_r.Get()[0].ec);
    EXPECT_TRUE(connected_r.Get()[0].has_socket);
    EXPECT_FALSE(connected_r.Get()[0].ec);

    Endpoint client_local, after_local, after_remote, accepted_remote;
    OnIo([&] {
      client_local = connected->GetLocalEndpoint();
      accepted_remote = accepted->GetRemoteEndpoint();
      after_local = connector->GetLocalEndpoint();
      after_remote = connector->GetRemoteEndpoint();
    });
    // The connector takes the first free usable port: the listener holds the
    // first one, and earlier connections may hold others in TIME_WAIT.
    EXPECT_GT(client_local.second, kFirstUsable);
    EXPECT_LE(client_local.second, kHigh);
    EXPECT_EQ(pending_local.second, client_local.second);
    const auto tries = mark.Lines("Try bind :");
    ASSERT_FALSE(tries.empty());
    EXPECT_NE(tries.front().find("Try bind :" + std::to_string(kFirstUsable)), std::string::npos);
    EXPECT_NE(tries.back().find("Try bind :" + std::to_string(client_local.second)), std::string::npos);
    EXPECT_EQ(mark.Count("Fail to bind :"), tries.size() - 1);
    EXPECT_EQ(mark.Count("Fail to bind :" + std::to_string(kFirstUsable) + ", ec[98]: "), 1u);
    EXPECT_EQ(accepted_remote, client_local);
    EXPECT_EQ(after_local, Endpoint("", 0));
    EXPECT_EQ(after_remote, Endpoint("", 0));

    const int client_fd = FindFd(client_local, listen_at);
    const int server_fd = FindFd(listen_at, client_local);
    ASSERT_GE(client_fd, 0);
    ASSERT_GE(server_fd, 0);
    EXPECT_EQ(GetIntOption(client_fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(GetIntOption(client_fd, IPPROTO_TCP, TCP_KEEPIDLE), 60);
    EXPECT_EQ(GetIntOption(client_fd, IPPROTO_TCP, TCP_KEEPINTVL), 60);
    EXPECT_EQ(GetIntOption(client_fd, IPPROTO_TCP, TCP_KEEPCNT), 100);
    EXPECT_EQ(GetIntOption(client_fd, IPPROTO_IP, IP_TOS), 0xA0);
    EXPECT_EQ(GetIntOption(server_fd, IPPROTO_IP, IP_TOS), 0xA0);
    EXPECT_EQ(GetIntOption(server_fd, IPPROTO_TCP, TCP_NODELAY) != 0, no_delay);
    // The connecting side never waits for a delayed acknowledgement.
    EXPECT_EQ(GetIntOption(client_fd, IPPROTO_TCP, TCP_NODELAY), 1);
    EXPECT_EQ(mark.Count("Enable socket option: DSCP, dscp = 40"), 2u);
    EXPECT_EQ(mark.Count("Enable TCP socket option: keep alive, idle = 60s, interval = 60s, count = 100"), 1u);
    AbortOnClose(client_fd);
    AbortOnClose(server_fd);
    OnIo([&] {
      accepted.reset();
      connected.reset();
      acceptor.reset();
      connector.reset();
    });
  }
}

TEST_F(TcpAcceptConnectTest, ConnectOutcomes) {
  SilentPeer silent;
  const uint16_t refused = RefusedPort();
  struct Case {
    const char* name;
    std::string address;
    uint16_t port;
    enum { kNone, kCancel, kDestroy } action;
    std::error_code expected;  // ignored for kDestroy
  };
  const Case cases[] = {
      {"not an address", "not-an-ip", 80, Case::kNone, asio::error::invalid_argument},
      {"refused", "127.0.0.1", refused, Case::kNone, asio::error::connection_refused},
      {"cancelled", "127.0.0.1", silent.port(), Case::kCancel, asio::error::operation_aborted},
      {"destroyed", "127.0.0.1", silent.port(), Case::kDestroy, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogMark mark;
    Records<Outcome> records;
    std::unique_ptr<ITcpSocket> socket;
    std::unique_ptr<AsioTcpConnector> connector;
    std::atomic<bool> returned{false};
    std::atomic<bool> early{false};
    OnIo([&] {
      connector = std::make_unique<AsioTcpConnector>(Io());
      auto record = Recorder(records, socket);
      connector->AsyncConnect(c.address, c.port, [&, record](std::unique_ptr<ITcpSocket> s, const std::error_code& e) {
        if (!returned) early = true;
        record(std::move(s), e);
      });
      returned = true;
    });
    if (c.action != Case::kNone) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(records.Size(), 0u) << "the silent peer answered";
      OnIo([&] {
        if (c.action == Case::kCancel) {
          connector->Cancel();
        } else {
          connector.reset();
        }
      });
    }
    if (c.action == Case::kDestroy) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_EQ(records.Size(), 0u);
    } else {
      ASSERT_TRUE(records.WaitSize(1));
      EXPECT_EQ(records.Get()[0].ec, c.expected) << records.Get()[0].ec.message();
      EXPECT_FALSE(early);
    }
    if (c.expected == asio::error::invalid_argument) {
      EXPECT_EQ(mark.Count("Try bind"), 0u);
    }
    if (c.expected == asio::error::connection_refused) {
      EXPECT_EQ(mark.Count("Error(111) when AsyncConnect: "), 1u);
    }
    OnIo([&] { connector.reset(); });
  }
}

TEST_F(TcpAcceptConnectTest, BlockingConnectToRefusedPortReturnsError) {
  const uint16_t refused = RefusedPort();
  std::error_code ec;
  bool empty = false;
  OnIo([&] {
    AsioTcpConnector connector(Io());
    EXPECT_NO_THROW(empty = connector.Connect("127.0.0.1", refused, ec) == nullptr);
  });
  EXPECT_TRUE(empty);
  EXPECT_EQ(ec, asio::error::connection_refused);
}

TEST_F(TcpAcceptConnectTest, BlockingConnectAndAccept) {
  UseSystemPorts();
  std::unique_ptr<AsioTcpAcceptor> acceptor;
  uint16_t port = 0;
  OnIo([&] {
    acceptor = std::make_unique<AsioTcpAcceptor>(Io(), true, false);
    ASSERT_FALSE(acceptor->Listen("127.0.0.1", 0));
    port = acceptor->GetLocalEndpoint().second;
    std::error_code ec;
    AsioTcpConnector connector(Io());
    auto client = connector.Connect("127.0.0.1", port, ec);
    EXPECT_FALSE(ec);
    ASSERT_NE(client, nullptr);
    auto server = acceptor->Accept(ec);
    EXPECT_FALSE(ec);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetRemoteEndpoint(), client->GetLocalEndpoint());
    acceptor.reset();
  });
}

TEST_F(TcpAcceptConnectTest, AcceptorCancelAndDestroy) {
  UseSystemPorts();
  std::unique_ptr<AsioTcpAcceptor> acceptor;
  Records<Outcome> records;
  std::unique_ptr<ITcpSocket> socket;
  uint16_t port = 0;
  LogMark mark;
  OnIo([&] {
    acceptor = std::make_unique<AsioTcpAcceptor>(Io(), true, false);
    ASSERT_FALSE(acceptor->Listen("127.0.0.1", 0));
    port = acceptor->GetLocalEndpoint().second;
    acceptor->AsyncAccept(Recorder(records, socket));
    acceptor->Cancel();
  });
  ASSERT_TRUE(records.WaitSize(1));
  EXPECT_EQ(records.Get()[0].ec, asio::error::operation_aborted);
  EXPECT_EQ(mark.Count("Error(" + std::to_string(asio::error::operation_aborted) + ") when async_accept: "), 1u);

  // Still listening: a later accept takes a connection.
  OnIo([&] { acceptor->AsyncAccept(Recorder(records, socket)); });
  asio::io_context io;
  asio::ip::tcp::socket client(io);
  client.connect({asio::ip::make_address("127.0.0.1"), port});
  ASSERT_TRUE(records.WaitSize(2));
  EXPECT_TRUE(records.Get()[1].has_socket);

  // Destroyed with an accept pending: nothing is called.
  OnIo([&] {
    socket.reset();
    acceptor->AsyncAccept(Recorder(records, socket));
    acceptor.reset();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(records.Size(), 2u);
}

}  // namespace
}  // namespace socket_test
