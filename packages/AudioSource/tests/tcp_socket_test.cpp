#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "AudioSource/recorder/network/socket/asio/socket_option.h"
#include "AudioSource/recorder/network/socket/i_tcp_socket.h"
#include "AudioSource/recorder/network/socket/life.h"
#include "testsupport/log_file.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using audiosource::ITcpSocket;
using tcp = asio::ip::tcp;

int GetIntOpt(int fd, int level, int name) {
  int v = -1;
  socklen_t len = sizeof(v);
  EXPECT_EQ(getsockopt(fd, level, name, &v, &len), 0);
  return v;
}

// The descriptor of this process's socket bound to the local port.
int FindSocketByLocalPort(uint16_t port) {
  for (int fd = 0; fd < 4096; ++fd) {
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 && a.sin_family == AF_INET &&
        ntohs(a.sin_port) == port) {
      return fd;
    }
  }
  return -1;
}

class Loop {
 public:
  Loop() : work_(asio::make_work_guard(ctx)) {
    thread_ = std::thread([this] {
      id = std::this_thread::get_id();
      ctx.run();
    });
    while (id == std::thread::id()) std::this_thread::sleep_for(1ms);
  }
  ~Loop() {
    work_.reset();
    ctx.stop();
    thread_.join();
  }
  template <typename F>
  void RunOn(F f) {
    std::promise<void> p;
    asio::post(ctx, [&] {
      f();
      p.set_value();
    });
    p.get_future().wait();
  }
  asio::io_context ctx;
  std::atomic<std::thread::id> id{};

 private:
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

struct Listener {
  Listener() : acceptor(ctx, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {}
  uint16_t port() const { return acceptor.local_endpoint().port(); }
  asio::io_context ctx;
  tcp::acceptor acceptor;
};

struct ConnectResult {
  std::unique_ptr<ITcpSocket> socket;
  std::error_code ec;
  bool after_return = false;
  bool on_loop = false;
};

TEST(SocketOption, DscpSetsTypeOfService) {
  asio::io_context ctx;
  for (auto [dscp, tos] : {std::pair<int, int>{40, 160}, {0, 0}, {46, 184}}) {
    tcp::socket s(ctx);
    s.open(tcp::v4());
    EXPECT_TRUE(audiosource::EnableDscp(s, dscp));
    EXPECT_EQ(GetIntOpt(s.native_handle(), IPPROTO_IP, IP_TOS), tos);
  }
  EXPECT_FALSE(testsupport::GrepOwnLog("Enable socket option: DSCP, dscp = 40").empty());
  EXPECT_FALSE(audiosource::EnableDscp(-1, 40));
  EXPECT_FALSE(testsupport::GrepOwnLog("Error when setsockopt").empty());
}

TEST(TcpConnector, ConnectedSocketCarriesKeepAliveAndDscp) {
  Loop loop;
  Listener server;
  auto connector = audiosource::CreateTcpConnector(loop.ctx);
  EXPECT_EQ(connector->GetLocalEndpoint(), audiosource::TcpEndpoint("", 0));
  EXPECT_EQ(connector->GetRemoteEndpoint(), audiosource::TcpEndpoint("", 0));
  std::promise<ConnectResult> done;
  connector->AsyncConnect("127.0.0.1", server.port(), [&](std::unique_ptr<ITcpSocket> s, std::error_code ec) {
    done.set_value({std::move(s), ec, true, std::this_thread::get_id() == loop.id});
  });
  tcp::socket peer(server.ctx);
  server.acceptor.accept(peer);
  auto r = done.get_future().get();
  ASSERT_FALSE(r.ec) << r.ec.message();
  ASSERT_TRUE(r.socket);
  EXPECT_TRUE(r.on_loop);
  EXPECT_EQ(connector->GetLocalEndpoint(), audiosource::TcpEndpoint("", 0));
  EXPECT_EQ(connector->GetRemoteEndpoint(), audiosource::TcpEndpoint("", 0));

  const auto local = r.socket->GetLocalEndpoint();
  EXPECT_EQ(local.first, "127.0.0.1");
  EXPECT_EQ(local.second, peer.remote_endpoint().port());
  EXPECT_EQ(r.socket->GetRemoteEndpoint(), audiosource::TcpEndpoint("127.0.0.1", server.port()));

  const int fd = FindSocketByLocalPort(local.second);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(GetIntOpt(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
  EXPECT_EQ(GetIntOpt(fd, IPPROTO_TCP, TCP_KEEPIDLE), 60);
  EXPECT_EQ(GetIntOpt(fd, IPPROTO_TCP, TCP_KEEPINTVL), 60);
  EXPECT_EQ(GetIntOpt(fd, IPPROTO_TCP, TCP_KEEPCNT), 100);
  EXPECT_EQ(GetIntOpt(fd, IPPROTO_IP, IP_TOS), 160);
  EXPECT_FALSE(
      testsupport::GrepOwnLog("Enable TCP socket option: keep alive, idle = 60s, interval = 60s, count = 100").empty());
  loop.RunOn([&] { r.socket.reset(); });
}

struct ConnectCase {
  const char* name;
  std::string address;
  bool closed_port;
  bool logged;
  std::error_code expected;  // empty: any error
};

TEST(TcpConnector, AsyncConnectFailures) {
  uint16_t closed_port = 0;
  {
    asio::io_context ctx;
    tcp::acceptor a(ctx, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    closed_port = a.local_endpoint().port();
  }
  const ConnectCase cases[] = {
      {"localhost", "localhost", false, false, std::error_code()},
      {"ipv6", "::1", false, true, std::error_code()},
      {"refused", "127.0.0.1", true, true, asio::error::connection_refused},
  };
  Loop loop;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = testsupport::GrepOwnLog("when AsyncConnect:").size();
    auto connector = audiosource::CreateTcpConnector(loop.ctx);
    std::promise<ConnectResult> done;
    std::atomic<bool> returned{false};
    loop.RunOn([&] {
      connector->AsyncConnect(
          c.address, c.closed_port ? closed_port : 9, [&](std::unique_ptr<ITcpSocket> s, std::error_code ec) {
            done.set_value({std::move(s), ec, returned.load(), std::this_thread::get_id() == loop.id});
          });
      returned = true;
    });
    auto r = done.get_future().get();
    EXPECT_FALSE(r.socket);
    EXPECT_TRUE(r.ec);
    EXPECT_TRUE(r.after_return);
    EXPECT_TRUE(r.on_loop);
    if (c.expected) { EXPECT_EQ(r.ec, c.expected) << r.ec.message(); }
    const auto lines = testsupport::GrepOwnLog("when AsyncConnect:");
    EXPECT_EQ(lines.size(), before + (c.logged ? 1 : 0));
    if (c.logged) {
      EXPECT_NE(lines.back().find("Error(" + std::to_string(r.ec.value()) + ") when AsyncConnect: " + r.ec.message()),
                std::string::npos)
          << lines.back();
    }
    loop.RunOn([&] { connector.reset(); });
  }
}

// A listener with a full accept queue leaves further connects pending.
class FullQueue {
 public:
  FullQueue() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    listen(fd_, 0);
    socklen_t len = sizeof(a);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    for (int i = 0; i < 3; ++i) {
      int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(c, reinterpret_cast<sockaddr*>(&a), sizeof(a));
      fillers_.push_back(c);
    }
    std::this_thread::sleep_for(50ms);
  }
  ~FullQueue() {
    for (int c : fillers_) close(c);
    close(fd_);
  }
  uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::vector<int> fillers_;
};

TEST(TcpConnector, CancelAndDestroyDuringPendingConnect) {
  FullQueue full;
  Loop loop;
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "cancel");
    auto connector = audiosource::CreateTcpConnector(loop.ctx);
    std::atomic<int> calls{0};
    std::promise<std::error_code> done;
    loop.RunOn([&] {
      connector->AsyncConnect("127.0.0.1", full.port(), [&](std::unique_ptr<ITcpSocket> s, std::error_code ec) {
        EXPECT_FALSE(s);
        if (calls++ == 0) done.set_value(ec);
      });
    });
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(calls.load(), 0) << "connect did not stay pending";
    EXPECT_EQ(connector->GetRemoteEndpoint(), audiosource::TcpEndpoint("127.0.0.1", full.port()));
    EXPECT_NE(connector->GetLocalEndpoint().second, 0);
    const size_t before = testsupport::GrepOwnLog("when AsyncConnect:").size();
    if (destroy) {
      loop.RunOn([&] { connector.reset(); });
      std::this_thread::sleep_for(100ms);
      EXPECT_EQ(calls.load(), 0);
    } else {
      loop.RunOn([&] { connector->Cancel(); });
      auto fut = done.get_future();
      ASSERT_EQ(fut.wait_for(2s), std::future_status::ready);
      EXPECT_EQ(fut.get(), asio::error::operation_aborted);
      EXPECT_EQ(testsupport::GrepOwnLog("when AsyncConnect:").size(), before + 1);
      loop.RunOn([&] { connector.reset(); });
    }
  }
}

TEST(TcpSocket, ReceiveSendAndClose) {
  Loop loop;
  Listener server;
  auto connector = audiosource::CreateTcpConnector(loop.ctx);
  std::error_code ec;
  std::unique_ptr<ITcpSocket> s = connector->Connect("127.0.0.1", server.port(), ec);
  ASSERT_TRUE(s) << ec.message();
  tcp::socket peer(server.ctx);
  server.acceptor.accept(peer);
  EXPECT_EQ(connector->GetRemoteEndpoint(), audiosource::TcpEndpoint("", 0));

  // Blocking send and receive.
  ASSERT_FALSE(s->Send(Bytes{1, 2, 3, 4}));
  Bytes got(4);
  asio::read(peer, asio::buffer(got));
  EXPECT_EQ(got, (Bytes{1, 2, 3, 4}));
  asio::write(peer, asio::buffer(Bytes{9, 8}));
  Bytes in(16);
  size_t n = 0;
  ASSERT_FALSE(s->Receive(in, n));
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(in[0], 9);

  // AsyncReceive waits for exactly the count.
  auto buf = std::make_shared<Bytes>(10);
  std::promise<std::pair<std::error_code, size_t>> exact;
  s->AsyncReceive(buf, 6, [&](std::error_code e, size_t k) { exact.set_value({e, k}); });
  asio::write(peer, asio::buffer(Bytes{1, 2, 3}));
  std::this_thread::sleep_for(20ms);
  asio::write(peer, asio::buffer(Bytes{4, 5, 6, 7}));
  auto r = exact.get_future().get();
  EXPECT_FALSE(r.first);
  EXPECT_EQ(r.second, 6u);
  EXPECT_EQ(Bytes(buf->begin(), buf->begin() + 6), (Bytes{1, 2, 3, 4, 5, 6}));

  // AsyncReceiveSome takes the byte left over.
  std::promise<std::pair<std::error_code, size_t>> some;
  s->AsyncReceiveSome(buf, [&](std::error_code e, size_t k) { some.set_value({e, k}); });
  r = some.get_future().get();
  EXPECT_FALSE(r.first);
  EXPECT_EQ(r.second, 1u);
  EXPECT_EQ((*buf)[0], 7);

  // AsyncSend writes everything.
  auto big = std::make_shared<Bytes>(200000, 5);
  std::promise<std::error_code> sent;
  s->AsyncSend(big, [&](std::error_code e) { sent.set_value(e); });
  Bytes back(200000);
  asio::read(peer, asio::buffer(back));
  EXPECT_FALSE(sent.get_future().get());
  EXPECT_EQ(back, *big);

  // The peer's close is end of file.
  std::promise<std::error_code> eof;
  s->AsyncReceiveSome(buf, [&](std::error_code e, size_t) { eof.set_value(e); });
  peer.close();
  EXPECT_EQ(eof.get_future().get(), asio::error::eof);
  loop.RunOn([&] { s.reset(); });
}

TEST(TcpSocket, DestroyWithPendingReceiveNeverCallsBack) {
  Loop loop;
  Listener server;
  auto connector = audiosource::CreateTcpConnector(loop.ctx);
  std::error_code ec;
  auto s = connector->Connect("127.0.0.1", server.port(), ec);
  ASSERT_TRUE(s);
  tcp::socket peer(server.ctx);
  server.acceptor.accept(peer);
  std::atomic<int> calls{0};
  auto buf = std::make_shared<Bytes>(100);
  std::weak_ptr<Bytes> weak = buf;
  s->AsyncReceiveSome(buf, [&calls](std::error_code, size_t) { ++calls; });
  buf.reset();
  const size_t before = testsupport::GrepOwnLog("close tcp socket").size();
  loop.RunOn([&] { s.reset(); });
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(calls.load(), 0);
  EXPECT_EQ(testsupport::GrepOwnLog("close tcp socket").size(), before + 1);
  EXPECT_TRUE(weak.expired());
}

TEST(Life, GuardDoesNothingOnceOwnerIsGone) {
  int calls = 0;
  auto owner = std::make_unique<audiosource::Life>();
  auto g = owner->Guard([&calls](int add) { calls += add; });
  g(2);
  EXPECT_EQ(calls, 2);
  owner.reset();
  g(5);
  EXPECT_EQ(calls, 2);
}

}  // namespace
