// The TCP client and connection against an echo server built from the
// library's own server, and against socat as an independent echo. Every
// case runs in its own process with its own io workers.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_interface.h"
#include "base/deps/net/net_tcp_client.h"
#include "tcp_peers.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"

namespace tcp_cases {

using tcppeer::OnWorker;
using tcppeer::Recorder;
using tcppeer::Server;

class QlinkTcp : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override {
    tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }
  void Start(int workers = 1) { net::Framework::start(workers); }
};

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
  return s;
}

// Sends the whole text in 4 KiB pieces once connected.
void SendInPieces(Recorder* r, const std::string& text) {
  r->onConnectedHook = [text](net::Connection* c) {
    for (size_t at = 0; at < text.size(); at += 4096) c->send(text.data() + at, 4096);
  };
}

TEST_F(QlinkTcp, StreamsOneMebibyteThroughTheEchoByteForByte) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  const std::string text = Pattern(1 << 20);
  nub::RcVar<Recorder> client(new Recorder());
  SendInPieces(client.get(), text);
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->receivedSize() >= text.size(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(client->received() == text) << "echoed bytes differ";
  EXPECT_TRUE(client->closes().empty());
}

TEST_F(QlinkTcp, TwoCreatesWithKeyZeroGoToConsecutiveKeys) {
  Start(2);
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> a(new Recorder());
  nub::RcVar<Recorder> b(new Recorder());
  ASSERT_TRUE(net::TcpClient::create("127.0.0.1", port, a.get(), 2000, 0));
  ASSERT_TRUE(net::TcpClient::create("127.0.0.1", port, b.get(), 2000, 0));
  ASSERT_TRUE(a->WaitConnected());
  ASSERT_TRUE(b->WaitConnected());
  // Key 0 runs on worker 1, whose ids are even; key 1 on worker 2, odd ids.
  EXPECT_EQ(a->firstId() % 2, 0u) << a->firstId();
  EXPECT_EQ(b->firstId() % 2, 1u) << b->firstId();
}

TEST_F(QlinkTcp, DataSentWhileConnectingGoesOutBeforeOnConnected) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  unsigned int id = 0;
  int status = -1;
  unsigned int queued = 0;
  std::string dump;
  ASSERT_TRUE(OnWorker(0, [&] {
    id = net::Manager::get(0)->createTcpClient("127.0.0.1", port, 2000, client.get());
    net::Connection* c = net::Manager::get(0)->getConnection(id);
    if (!c) return;
    status = c->status();
    dump = c->dump();
    queued = c->send("hello", 5);
    queued = c->send("!", 1);
  }));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(queued, 6u) << "both sends queued while connecting";
  EXPECT_EQ(dump, "TCP<" + std::to_string(id) + ">");
  ASSERT_TRUE(client->WaitConnected());
  const tcppeer::ConnectedEvent e = client->connected().front();
  EXPECT_EQ(e.sentAtConnect, 6u) << "flushed before the handler heard of the connect";
  EXPECT_EQ(e.queuedAtConnect, 0u);
  EXPECT_TRUE(testsupport::WaitFor([&] { return client->received() == "hello!"; }));
}

TEST_F(QlinkTcp, DumpShowsBothAddressesAndTheSide) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(client->WaitConnected());
  Recorder* accepted = server->recorder();
  ASSERT_TRUE(accepted->WaitConnected());
  const tcppeer::ConnectedEvent c = client->connected().front();
  const tcppeer::ConnectedEvent s = accepted->connected().front();
  unsigned short local = 0;
  ASSERT_TRUE(OnWorker(0, [&] { local = net::Manager::get(0)->getConnection(c.id)->getLocalPort(); }));
  ASSERT_NE(local, 0);
  const std::string lp = std::to_string(local);
  const std::string sp = std::to_string(port);
  EXPECT_EQ(c.dump, "TCP{<" + std::to_string(c.id) + ">127.0.0.1:" + lp + "->127.0.0.1:" + sp + "}");
  EXPECT_EQ(s.dump, "TCP{<" + std::to_string(s.id) + ">127.0.0.1:" + sp + "<-127.0.0.1:" + lp + "}");
}

TEST_F(QlinkTcp, HandlerSeesHalfFramesAgainAndConsumesOnlyWhatIsUnread) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  client->setPolicy([](net::Connection*, const char* data, unsigned int size) {
    const std::string s(data, size);
    if (s == "abc") return 0;          // half a frame: keep it
    if (s == "abcdef") return 100000;  // more than is unread
    return static_cast<int>(size);
  });
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(client->WaitConnected());
  const unsigned int id = client->firstId();
  auto send = [&](const char* text) {
    ASSERT_TRUE(OnWorker(0, [&] { net::Manager::get(0)->getConnection(id)->send(text, 3); }));
  };
  auto seen = [&](const std::string& text) {
    return testsupport::WaitFor([&] {
      for (const auto& c : client->calls())
        if (c.data == text) return true;
      return false;
    });
  };
  send("abc");
  ASSERT_TRUE(seen("abc"));
  send("def");
  ASSERT_TRUE(seen("abcdef")) << "the kept bytes come again with the rest appended";
  send("xyz");
  ASSERT_TRUE(seen("xyz"));
  const auto calls = client->calls();
  bool afterWhole = false;
  for (const auto& c : calls) {
    EXPECT_TRUE(c.terminated) << "offer not followed by a zero byte: " << c.data;
    if (c.data == "abcdef") afterWhole = true;
    if (afterWhole && c.data != "abcdef") {
      EXPECT_EQ(c.data, "xyz") << "over-consumption left bytes behind";
    }
  }
  EXPECT_TRUE(client->closes().empty());
}

enum class ConnectTarget { kClosedPort, kFullListener };

struct ConnectCase {
  const char* name;
  ConnectTarget target;
  std::vector<std::string> reasons;
};

void PrintTo(const ConnectCase& c, std::ostream* os) { *os << c.name; }

class QlinkTcpConnectFailure : public QlinkTcp, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(QlinkTcpConnectFailure, ClosesWithMinusFourAndNeverConnects) {
  Start();
  const ConnectCase& c = GetParam();
  std::unique_ptr<testsupport::FullListener> full;
  unsigned short port = 0;
  if (c.target == ConnectTarget::kClosedPort) {
    port = testsupport::ClosedPort();
  } else {
    full.reset(new testsupport::FullListener());
    port = full->Port();
  }
  nub::RcVar<Recorder> client(new Recorder());
  const int64_t start = tcppeer::NowMs();
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 300, 0));
  ASSERT_TRUE(client->WaitClosed());
  const tcppeer::CloseEvent e = client->closes().front();
  EXPECT_EQ(e.code, -4);
  EXPECT_NE(std::find(c.reasons.begin(), c.reasons.end(), e.reason), c.reasons.end()) << e.reason;
  if (c.target == ConnectTarget::kFullListener) {
    EXPECT_GE(e.atMs - start, 250) << "before the connect time-out";
  }
  ASSERT_TRUE(OnWorker(0, [] {}));
  EXPECT_TRUE(client->connected().empty());
  EXPECT_EQ(client->closes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkTcpConnectFailure,
                         ::testing::Values(ConnectCase{"ClosedPort", ConnectTarget::kClosedPort,
                                                       {"connect noneblock", "connect error"}},
                                           ConnectCase{"FullListener", ConnectTarget::kFullListener,
                                                       {"connect timeout"}}),
                         [](const ::testing::TestParamInfo<ConnectCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkTcp, ConnectTimeOutOfZeroOrLessIsFiveSeconds) {
  Start();
  testsupport::FullListener full;
  const struct {
    int given;
    int stored;
  } cases[] = {{0, 5000}, {-20, 5000}, {300, 300}, {12000, 12000}};
  for (const auto& c : cases) {
    nub::RcVar<Recorder> client(new Recorder());
    int stored = -1;
    int status = -1;
    ASSERT_TRUE(OnWorker(0, [&] {
      const unsigned int id = net::Manager::get(0)->createTcpClient("127.0.0.1", full.Port(), c.given, client.get());
      net::TcpConnection* t = dynamic_cast<net::TcpConnection*>(net::Manager::get(0)->getConnection(id));
      if (!t) return;
      stored = t->getConnectTimeout();
      status = t->status();
      t->close();
    }));
    EXPECT_EQ(stored, c.stored) << "given " << c.given;
    EXPECT_EQ(status, 0);
  }
}

enum class Ending { kPeerCloses, kHandlerFails, kOwnerCloses, kBacklog };

struct EndCase {
  const char* name;
  Ending how;
  int code;
  const char* reason;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class QlinkTcpEnd : public QlinkTcp, public ::testing::WithParamInterface<EndCase> {};

// Accepts one connection and writes into it until the writes fail.
struct Flood {
  int listen_fd = -1;
  unsigned short port = 0;
  std::thread thread;
  Flood() {
    uint16_t bound = 0;
    listen_fd = testsupport::ListenLoopback(1, bound);
    port = bound;
    thread = std::thread([this] {
      const int fd = ::accept(listen_fd, nullptr, nullptr);
      if (fd < 0) return;
      const std::string chunk(1 << 20, 'f');
      while (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
      }
      ::close(fd);
    });
  }
  ~Flood() {
    ::shutdown(listen_fd, SHUT_RDWR);
    if (thread.joinable()) thread.join();
    ::close(listen_fd);
  }
};

TEST_P(QlinkTcpEnd, ReportsTheEndOnceWithItsCodeAndReason) {
  Start();
  const EndCase& c = GetParam();
  nub::RcVar<Recorder> peerSide(new Recorder());
  peerSide->setPolicy([](net::Connection* conn, const char* data, unsigned int size) {
    if (std::string(data, size) == "bye")
      conn->close();
    else if (size > 0)
      conn->send(data, size);
    return static_cast<int>(size);
  });
  nub::RcVar<Server> server(new Server(peerSide.get()));
  std::unique_ptr<Flood> flood;
  unsigned short port = 0;
  if (c.how == Ending::kBacklog) {
    flood.reset(new Flood());
    port = flood->port;
  } else {
    port = tcppeer::Listen(server.get());
  }
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  if (c.how == Ending::kHandlerFails) client->setPolicy([](net::Connection*, const char*, unsigned int) { return -1; });
  if (c.how == Ending::kBacklog) client->setPolicy([](net::Connection*, const char*, unsigned int) { return 0; });
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(client->WaitConnected());
  const unsigned int id = client->firstId();
  switch (c.how) {
    case Ending::kPeerCloses:
      ASSERT_TRUE(OnWorker(0, [&] { net::Manager::get(0)->getConnection(id)->send("bye", 3); }));
      break;
    case Ending::kHandlerFails:
      // The echo of one byte meets the failing handler.
      ASSERT_TRUE(OnWorker(0, [&] { net::Manager::get(0)->getConnection(id)->send("x", 1); }));
      break;
    case Ending::kOwnerCloses:
      ASSERT_TRUE(OnWorker(0, [&] {
        nub::RcVar<net::Connection> conn(net::Manager::get(0)->getConnection(id));
        conn->close();
        conn->close();
        conn->close(-7, "again");
      }));
      break;
    case Ending::kBacklog:
      break;
  }
  ASSERT_TRUE(client->WaitClosed(1)) << "no end reported";
  ASSERT_TRUE(OnWorker(0, [] {}));
  const auto closes = client->closes();
  ASSERT_EQ(closes.size(), 1u) << "the end is reported once";
  EXPECT_EQ(closes[0].code, c.code);
  EXPECT_EQ(closes[0].reason, c.reason);
  bool gone = false;
  ASSERT_TRUE(OnWorker(0, [&] { gone = net::Manager::get(0)->getConnection(id) == nullptr; }));
  EXPECT_TRUE(gone) << "the manager dropped the connection";
  if (c.how == Ending::kBacklog) {
    const unsigned int limit = nub::ByteBuffer::MAX_SIZE;
    EXPECT_LE(client->maxOffered(), limit) << "the backlog grew past its limit";
    EXPECT_GT(client->maxOffered(), limit / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QlinkTcpEnd,
    ::testing::Values(EndCase{"PeerCloses", Ending::kPeerCloses, -3, "recv failed, counterpart has shut off"},
                      EndCase{"HandlerFails", Ending::kHandlerFails, -5, "handle data happen error"},
                      EndCase{"OwnerClosesTwice", Ending::kOwnerCloses, -11, "close"},
                      EndCase{"Backlog", Ending::kBacklog, -3, "input buffer no space"}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

// Accepts one connection and sends it a byte every 200 ms until stopped:
// input well within every whole-second window the keep-alive check counts.
struct Ticker {
  int listen_fd = -1;
  unsigned short port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;
  Ticker() {
    uint16_t bound = 0;
    listen_fd = testsupport::ListenLoopback(1, bound);
    port = bound;
    thread = std::thread([this] {
      const int fd = ::accept(listen_fd, nullptr, nullptr);
      if (fd < 0) return;
      while (!stop && ::send(fd, "t", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ::close(fd);
    });
  }
  ~Ticker() {
    stop = true;
    ::shutdown(listen_fd, SHUT_RDWR);
    if (thread.joinable()) thread.join();
    ::close(listen_fd);
  }
};

TEST_F(QlinkTcp, ReceivingClientHearsAHeartbeatEachSecond) {
  Start();
  Ticker ticker;
  ASSERT_NE(ticker.port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  client->onConnectedHook = [](net::Connection* c) { c->setKeepaliveTimeout(1000); };
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", ticker.port, 2000, 0));
  ASSERT_TRUE(client->WaitConnected());
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->heartbeats().size() >= 4; }, std::chrono::seconds(20)));
  const auto beats = client->heartbeats();
  int64_t previous = client->connected().front().atMs;
  for (int64_t at : beats) {
    EXPECT_GE(at - previous, 900) << "heartbeat before the period ended";
    previous = at;
  }
  EXPECT_TRUE(client->closes().empty()) << client->closes().front().reason;
  ASSERT_TRUE(net::TcpClient::destory(client->firstId()));
  ASSERT_TRUE(client->WaitClosed());
}

TEST_F(QlinkTcp, SilentServerClosesTheClientAfterTwicePeriod) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  client->onConnectedHook = [](net::Connection* c) { c->setKeepaliveTimeout(1000); };
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(client->WaitConnected());
  ASSERT_TRUE(client->WaitClosed());
  const tcppeer::CloseEvent e = client->closes().front();
  EXPECT_EQ(e.code, -1);
  EXPECT_EQ(e.reason, "keepalive timeout");
  // Two periods counted in whole seconds: not before the first tick.
  EXPECT_GE(e.atMs - client->connected().front().atMs, 900);
}

TEST_F(QlinkTcp, AcceptedConnectionClosesAfterItsReceiveTimeOut) {
  Start();
  nub::RcVar<Recorder> accepted(new Recorder(true));
  nub::RcVar<Server> server(new Server(accepted.get()));
  const unsigned short port = tcppeer::Listen(server.get(), 1000);
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  client->onConnectedHook = [](net::Connection* c) { c->send("x", 1); };
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(accepted->WaitConnected());
  EXPECT_TRUE(accepted->connected().front().armed);
  ASSERT_TRUE(testsupport::WaitFor([&] { return accepted->receivedSize() == 1; }));
  ASSERT_TRUE(accepted->WaitClosed());
  const tcppeer::CloseEvent e = accepted->closes().front();
  EXPECT_EQ(e.code, -1);
  EXPECT_EQ(e.reason, "recv timeout");
  // Armed when accepted; whole seconds decide at each tick after that.
  EXPECT_GE(e.atMs - accepted->connected().front().atMs, 900);
  ASSERT_TRUE(client->WaitClosed());
  EXPECT_EQ(client->closes().front().code, -3);
}

TEST_F(QlinkTcp, AcceptedConnectionWithoutTimeOutArmsNothing) {
  Start();
  nub::RcVar<Recorder> accepted(new Recorder(true));
  nub::RcVar<Server> server(new Server(accepted.get()));
  const unsigned short port = tcppeer::Listen(server.get(), 0);
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(accepted->WaitConnected());
  EXPECT_FALSE(accepted->connected().front().armed) << "a time-out of 0 never closes for silence";
  EXPECT_EQ(accepted->connected().front().dump.find("TCP{<"), 0u);
}

TEST_F(QlinkTcp, ClosingByIdClosesOrWarnsForAnUnknownId) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(client->WaitConnected());
  ASSERT_TRUE(net::Interface(987654).async_close());
  ASSERT_TRUE(OnWorker(0, [] {}));
  int warned = 0;
  for (const auto& l : qlinktest::Captured())
    if (l.level == nub::LOG_WARN && l.text == "connid:987654 closed") ++warned;
  EXPECT_EQ(warned, 1);
  EXPECT_TRUE(client->closes().empty()) << "nothing else changed";
  ASSERT_TRUE(net::TcpClient::destory(client->firstId()));
  ASSERT_TRUE(client->WaitClosed());
  EXPECT_EQ(client->closes().front().code, -11);
  EXPECT_EQ(client->closes().front().reason, "close");
}

TEST_F(QlinkTcp, TheFrameworkDeletesATcpClientByItsId) {
  Start();
  nub::RcVar<Recorder> accepted(new Recorder(true));
  nub::RcVar<Server> server(new Server(accepted.get()));
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Recorder> client(new Recorder());
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(client->WaitConnected());
  ASSERT_TRUE(accepted->WaitConnected());
  const unsigned int id = client->firstId();
  ASSERT_TRUE(net::Framework::deleteTcpClient(id));
  ASSERT_TRUE(client->WaitClosed());
  ASSERT_EQ(client->closes().size(), 1u);
  EXPECT_EQ(client->closes().front().code, -11);
  EXPECT_EQ(client->closes().front().reason, "close");
  ASSERT_TRUE(accepted->WaitClosed()) << "the server saw the connection end";
  // The id is gone now: a second delete only warns.
  ASSERT_TRUE(net::Framework::deleteTcpClient(id));
  ASSERT_TRUE(OnWorker(id, [] {}));
  int warned = 0;
  for (const auto& l : qlinktest::Captured())
    if (l.level == nub::LOG_WARN && l.text == "connid:" + std::to_string(id) + " closed") ++warned;
  EXPECT_EQ(warned, 1);
  EXPECT_EQ(client->closes().size(), 1u);
}

TEST_F(QlinkTcp, NullHandlerIsRefused) {
  Start();
  EXPECT_FALSE(net::TcpClient::create("127.0.0.1", 9, nullptr, 0, 0));
  bool logged = false;
  for (const auto& l : qlinktest::Captured())
    if (l.level == nub::LOG_ERROR && l.text == "no handler, connect 127.0.0.1:9 failed") logged = true;
  EXPECT_TRUE(logged);
}

TEST_F(QlinkTcp, StreamsOneMebibyteThroughSocat) {
  std::unique_ptr<testsupport::ChildProcess> socat;
  unsigned short port = 0;
  for (int attempt = 0; attempt < 5 && !socat; ++attempt) {
    port = testsupport::FreePort();
    socat = testsupport::ChildProcess::Spawn({"socat", "TCP-LISTEN:" + std::to_string(port) +
                                                           ",bind=127.0.0.1,reuseaddr,fork",
                                              "EXEC:cat"});
    if (!socat->WaitForPort(port, std::chrono::seconds(10))) {
      socat->Stop();
      socat.reset();  // the port was taken meanwhile: another one
    }
  }
  ASSERT_TRUE(socat) << "socat did not listen";
  Start();
  const std::string text = Pattern(1 << 20);
  nub::RcVar<Recorder> client(new Recorder());
  SendInPieces(client.get(), text);
  ASSERT_TRUE(net::Framework::createTcpClient(client.get(), "127.0.0.1", port, 2000, 0));
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->receivedSize() >= text.size(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(client->received() == text) << "echoed bytes differ";
  // Closing first lets socat's child for this connection end on its own.
  ASSERT_TRUE(net::TcpClient::destory(client->firstId()));
  ASSERT_TRUE(client->WaitClosed());
  socat->Stop();
}

}  // namespace tcp_cases
