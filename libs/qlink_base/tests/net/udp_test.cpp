// The UDP client, connection and server against plain test sockets, the
// plain datagram socket, and socat as an independent echo. Every case runs
// in its own process with its own io workers.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_interface.h"
#include "base/deps/net/net_udp_client.h"
#include "base/deps/net/net_udp_server.h"
#include "base/deps/net/net_udp_socket.h"
#include "tcp_peers.h"
#include "testsupport/child_process.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/ports.h"

namespace udp_cases {

using tcppeer::OnWorker;
using tcppeer::Recorder;
using tcppeer::Server;

bool Logged(int level, const std::string& text) {
  for (const auto& l : qlinktest::Captured())
    if (l.level == level && l.text == text) return true;
  return false;
}

bool LoggedPrefix(int level, const std::string& prefix) {
  for (const auto& l : qlinktest::Captured())
    if (l.level == level && l.text.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

// Datagram sockets of this process bound to the UDP port, from its own
// descriptors. The kernel's table (/proc/net/udp) is read a page at a time and
// skips or repeats lines while other programs open and close sockets, and it
// lists their sockets too.
int SocketsOnPort(unsigned short port) {
  int n = 0;
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) return -1;
  const int own = ::dirfd(fds);
  while (const dirent* e = ::readdir(fds)) {
    const int fd = std::atoi(e->d_name);
    if (e->d_name[0] == '.' || fd == own) continue;
    int type = 0;
    socklen_t typeLen = sizeof type;
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLen) != 0 || type != SOCK_DGRAM) continue;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) continue;
    unsigned short local = 0;
    if (a.ss_family == AF_INET) local = ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) local = ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    if (local == port) ++n;
  }
  ::closedir(fds);
  return n;
}

// A plain datagram socket on 127.0.0.1, the peer of the tests.
class Peer {
 public:
  explicit Peer(unsigned short port = 0, bool reuse = false) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    if (reuse) ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = Loopback(port);
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Peer() { ::close(fd_); }
  static sockaddr_in Loopback(unsigned short port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
  }
  bool bound() const { return bound_; }
  unsigned short port() const { return port_; }
  void SendTo(unsigned short port, const std::string& data) {
    const sockaddr_in a = Loopback(port);
    ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  }
  // One datagram within the limit; fromPort gets its sender's port.
  bool Recv(std::string& out, unsigned short* fromPort = nullptr, int ms = 10000) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms * testsupport::SlowBuildFactor()) != 1) return false;
    char buf[65536];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) return false;
    out.assign(buf, static_cast<size_t>(n));
    if (fromPort) *fromPort = ntohs(from.sin_port);
    return true;
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
  unsigned short port_ = 0;
};

std::vector<std::string> Data(Recorder* r) {
  std::vector<std::string> out;
  for (const auto& c : r->calls()) out.push_back(c.data);
  return out;
}

class QlinkUdp : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override {
    latch_.release = true;
    if (started_) tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }
  void Start(int workers = 1) {
    net::Framework::start(workers);
    started_ = true;
  }
  // A UDP server on a free port; 0 when it did not listen.
  unsigned short Listen(Server* server, int timeout = 0) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      const unsigned short port = testsupport::FreeUdpPort();
      if (!net::Framework::createUdpServer(server, port, timeout)) return 0;
      if (server->WaitListening()) return port;
    }
    return 0;
  }
  // The connection with that id, looked at on its worker.
  template <typename F>
  bool OnConnection(unsigned int id, F f) {
    return OnWorker(id, [&] { f(dynamic_cast<net::UdpConnection*>(net::Manager::get(0)->getConnection(id))); });
  }
  tcppeer::Latch latch_;
  bool started_ = false;
};

TEST_F(QlinkUdp, ServerTurnsANewPeerIntoAConnectionThatGetsItsFirstDatagram) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = Listen(server.get());
  ASSERT_NE(port, 0);
  Peer peer;
  peer.SendTo(port, "hello");
  Recorder* accepted = server->recorder();
  ASSERT_TRUE(accepted->WaitConnected());
  std::string echo;
  unsigned short from = 0;
  ASSERT_TRUE(peer.Recv(echo, &from));
  EXPECT_EQ(echo, "hello");
  EXPECT_EQ(from, port) << "the per-peer socket answers from the server's port";
  peer.SendTo(port, "world");
  ASSERT_TRUE(peer.Recv(echo));
  EXPECT_EQ(echo, "world");
  EXPECT_EQ(Data(accepted), (std::vector<std::string>{"hello", "world"}));
  EXPECT_EQ(accepted->connected().size(), 1u);
  const tcppeer::ConnectedEvent e = accepted->connected().front();
  EXPECT_EQ(e.dump, "UDP{<" + std::to_string(e.id) + ">127.0.0.1:" + std::to_string(port) +
                        "<-127.0.0.1:" + std::to_string(peer.port()) + "}");
  EXPECT_EQ(SocketsOnPort(port), 2) << "the listener and one socket for the peer";
}

TEST_F(QlinkUdp, ALaterDatagramAtTheListenerReachesTheKnownPeerAloneAndItsSocketCloses) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = Listen(server.get());
  ASSERT_NE(port, 0);
  Peer peer;
  // Both datagrams wait in the listener's queue before any is taken.
  ASSERT_TRUE(tcppeer::HoldWorker(port, &latch_));
  peer.SendTo(port, "first");
  peer.SendTo(port, "second!");
  latch_.release = true;
  Recorder* accepted = server->recorder();
  ASSERT_TRUE(testsupport::WaitFor([&] { return accepted->calls().size() >= 2; }));
  EXPECT_EQ(Data(accepted), (std::vector<std::string>{"first", "second!"}));
  EXPECT_EQ(accepted->connected().size(), 1u);
  ASSERT_TRUE(OnWorker(port, [] {}));
  EXPECT_EQ(SocketsOnPort(port), 2) << "the extra socket of the second datagram was not closed";
  uint64_t received = 0;
  ASSERT_TRUE(OnConnection(accepted->firstId(), [&](net::UdpConnection* c) { received = c ? c->getRecvBytes() : 0; }));
  EXPECT_EQ(received, 7u) << "a datagram through the listener counts as received";
}

TEST_F(QlinkUdp, AReadinessWithNothingToReadMakesNoConnection) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = Listen(server.get());
  ASSERT_NE(port, 0);
  Recorder* accepted = server->recorder();
  Peer peer;
  struct Case {
    const char* name;
    bool send;
    std::string datagram;
  };
  const Case cases[] = {
      {"an empty datagram another reader took", true, ""},
      {"a datagram another reader took", true, "gone"},
      {"nothing sent at all", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool taken = !c.send;
    bool handled = false;
    // On the listener's worker, so its own loop cannot take the datagram.
    ASSERT_TRUE(OnWorker(port, [&] {
      auto* listener = dynamic_cast<net::UdpListener*>(server->listener.load());
      if (!listener) return;
      const int fd = listener->getSocket();
      if (c.send) {
        peer.SendTo(port, c.datagram);
        pollfd p{fd, POLLIN, 0};
        char buf[16];
        taken = ::poll(&p, 1, 10000 * testsupport::SlowBuildFactor()) == 1 &&
                ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) == static_cast<ssize_t>(c.datagram.size());
      }
      // The readiness arrives with nothing left to read.
      listener->handle(net::EVENT_READ);
      handled = true;
    }));
    ASSERT_TRUE(handled);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(accepted->connected().empty());
    EXPECT_TRUE(accepted->calls().empty());
    EXPECT_EQ(SocketsOnPort(port), 1) << "a socket was made for nobody";
  }
  // A real datagram afterwards still gets its connection.
  peer.SendTo(port, "real");
  ASSERT_TRUE(accepted->WaitConnected());
  std::string echo;
  ASSERT_TRUE(peer.Recv(echo));
  EXPECT_EQ(echo, "real");
  EXPECT_EQ(Data(accepted), std::vector<std::string>{"real"});
  ASSERT_EQ(accepted->connected().size(), 1u);
  EXPECT_NE(accepted->connected().front().dump.find("<-127.0.0.1:" + std::to_string(peer.port()) + "}"),
            std::string::npos)
      << accepted->connected().front().dump;
  EXPECT_EQ(SocketsOnPort(port), 2);
}

TEST_F(QlinkUdp, ADestroyedConnectionLeavesThePeerMapAndThePeerIsNewAgain) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = Listen(server.get());
  ASSERT_NE(port, 0);
  Peer peer;
  peer.SendTo(port, "one");
  Recorder* accepted = server->recorder();
  ASSERT_TRUE(accepted->WaitConnected());
  const unsigned int first = accepted->firstId();
  ASSERT_TRUE(net::Framework::deleteUdpClient(first));
  ASSERT_TRUE(accepted->WaitClosed());
  EXPECT_EQ(accepted->closes().front().code, -11);
  ASSERT_TRUE(OnWorker(port, [] {}));
  EXPECT_TRUE(Logged(nub::LOG_INFO, "listener remove 127.0.0.1:" + std::to_string(peer.port())));
  EXPECT_EQ(SocketsOnPort(port), 1);
  peer.SendTo(port, "two");
  ASSERT_TRUE(accepted->WaitConnected(2));
  EXPECT_NE(accepted->connected()[1].id, first);
  EXPECT_EQ(Data(accepted).back(), "two");
}

TEST_F(QlinkUdp, AListenerWithoutAcceptHandlerClosesEachNewSocket) {
  Start();
  const unsigned short port = testsupport::FreeUdpPort();
  nub::RcVar<Server> handler(new Server());
  nub::RcVar<net::UdpListener> listener;
  ASSERT_TRUE(OnWorker(port, [&] {
    nub::RcVar<net::ServerContext> context(new net::ServerContext());
    context->port = port;
    context->handler = handler.get();
    listener = new net::UdpListener(nullptr, context);
  }));
  ASSERT_TRUE(listener);
  Peer peer;
  peer.SendTo(port, "x");
  const std::string line =
      "close incoming connection from 127.0.0.1:" + std::to_string(peer.port()) + " for no accept handler";
  ASSERT_TRUE(testsupport::WaitFor([&] { return Logged(nub::LOG_WARN, line); }));
  // The listener logs before it closes the socket.
  EXPECT_TRUE(testsupport::WaitFor([&] { return SocketsOnPort(port) == 1; })) << SocketsOnPort(port);
  EXPECT_TRUE(handler->recorder()->connected().empty());
  ASSERT_TRUE(OnWorker(port, [&] { listener = nullptr; }));
}

TEST_F(QlinkUdp, ASecondListenOnThePortReportsRepeatBindAndTheFirstKeepsWorking) {
  Start(2);
  nub::RcVar<Server> first(new Server());
  const unsigned short port = Listen(first.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Server> second(new Server());
  ASSERT_TRUE(net::UdpServer::create(port, second.get(), 0));
  ASSERT_TRUE(OnWorker(port, [] {}));
  EXPECT_EQ(second->errorList(), std::vector<std::string>{"1 repeat bind"});
  EXPECT_EQ(second->port.load(), 0);
  EXPECT_TRUE(Logged(nub::LOG_WARN, "port: " + std::to_string(port) + " is exist, bind failed"));
  Peer peer;
  peer.SendTo(port, "still");
  ASSERT_TRUE(first->recorder()->WaitConnected());
  EXPECT_EQ(Data(first->recorder()), std::vector<std::string>{"still"});

  // A port nobody listens on, on the same worker.
  const unsigned short other = static_cast<unsigned short>(port + 2);
  ASSERT_TRUE(net::Framework::deleteUdpServer(other));
  ASSERT_TRUE(OnWorker(other, [] {}));
  EXPECT_TRUE(Logged(nub::LOG_ERROR, "not find port: " + std::to_string(other)));

  ASSERT_TRUE(net::Framework::deleteUdpServer(port));
  ASSERT_TRUE(testsupport::WaitFor([&] { return first->closed.load() == 1; }));
  // The server logs the close after the handler heard of it.
  EXPECT_TRUE(testsupport::WaitFor([&] { return Logged(nub::LOG_INFO, "close listen port: " + std::to_string(port)); }));
  EXPECT_EQ(second->closed.load(), 0);
}

TEST_F(QlinkUdp, NullHandlersAreRefusedByBothForms) {
  Start();
  EXPECT_FALSE(net::UdpClient::create("127.0.0.1", 9, nullptr, 0));
  EXPECT_FALSE(net::UdpClient::create("", 0, "127.0.0.2", 9, nullptr, 0));
  EXPECT_FALSE(net::UdpServer::create(4321, nullptr, 0));
  EXPECT_TRUE(Logged(nub::LOG_ERROR, "no handler, connect 127.0.0.1:9 failed"));
  EXPECT_TRUE(Logged(nub::LOG_ERROR, "no handler, connect 127.0.0.2:9 failed"));
  EXPECT_TRUE(Logged(nub::LOG_ERROR, "no handler, listen port: 4321 failed"));
}

TEST_F(QlinkUdp, EachFormCountsItsOwnRoutesFromZero) {
  Start(2);
  Peer peer;
  std::vector<nub::RcVar<Recorder>> clients;
  for (int i = 0; i < 4; ++i) clients.emplace_back(new Recorder());
  ASSERT_TRUE(net::UdpClient::create("127.0.0.1", peer.port(), clients[0].get(), 0));
  ASSERT_TRUE(net::UdpClient::create("127.0.0.1", peer.port(), clients[1].get(), 0));
  ASSERT_TRUE(net::UdpClient::create("", 0, "127.0.0.1", peer.port(), clients[2].get(), 0));
  ASSERT_TRUE(net::UdpClient::create("", 0, "127.0.0.1", peer.port(), clients[3].get(), 0));
  // Route 0 runs on worker 1, whose ids are even; route 1 on worker 2.
  const unsigned int parity[] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(clients[i]->WaitConnected()) << i;
    EXPECT_EQ(clients[i]->firstId() % 2, parity[i]) << i;
  }
}

TEST_F(QlinkUdp, OnConnectedComesOnceAfterTheManagerEnteredTheClient) {
  Start();
  Peer peer;
  nub::RcVar<Recorder> client(new Recorder());
  std::atomic<bool> entered{false};
  std::atomic<int> status{-1};
  client->onConnectedHook = [&](net::Connection* c) {
    entered = net::Manager::get(0)->getConnection(c->getConnId()) == c;
    status = c->status();
  };
  const unsigned short local = testsupport::FreeUdpPort();
  ASSERT_TRUE(net::Framework::createUdpClient(client.get(), "127.0.0.1", local, "127.0.0.1", peer.port(), 0));
  ASSERT_TRUE(client->WaitConnected());
  EXPECT_TRUE(entered.load());
  EXPECT_EQ(status.load(), 1);
  const unsigned int id = client->firstId();
  EXPECT_EQ(client->connected().front().dump, "UDP{<" + std::to_string(id) + ">127.0.0.1:" + std::to_string(local) +
                                                  "->127.0.0.1:" + std::to_string(peer.port()) + "}");
  ASSERT_TRUE(OnConnection(id, [](net::UdpConnection* c) { c->send("ping", 4); }));
  std::string got;
  unsigned short from = 0;
  ASSERT_TRUE(peer.Recv(got, &from));
  EXPECT_EQ(got, "ping");
  EXPECT_EQ(from, local) << "sent from the given local port";
  ASSERT_TRUE(OnWorker(0, [] {}));
  EXPECT_EQ(client->connected().size(), 1u);
}

TEST_F(QlinkUdp, AClientWhoseSetUpFailedShowsNoLocalPartAndKeepsThatText) {
  Start();
  // Taken without address reuse: the client's bind fails.
  Peer blocker;
  nub::RcVar<Recorder> handler(new Recorder());
  int status = -1;
  std::string before, after;
  ASSERT_TRUE(OnWorker(0, [&] {
    nub::RcVar<net::UdpConnection> c(
        new net::UdpClient("127.0.0.1", blocker.port(), "127.0.0.1", 9, 77, handler.get(), nullptr));
    status = c->status();
    before = c->dump();
    after = c->dump();
  }));
  EXPECT_EQ(status, 3);
  EXPECT_EQ(before, "UDP{<77>0.0.0.0:0->127.0.0.1:9}");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, "connect 127.0.0.1:9 failed, "));
  // Through the manager the handler hears of it as a failed connect.
  ASSERT_TRUE(OnWorker(0, [&] {
    EXPECT_EQ(net::Manager::get(0)->createUdpClient("127.0.0.1", blocker.port(), "127.0.0.1", 9, handler.get()), 0u);
  }));
  ASSERT_EQ(handler->closes().size(), 1u);
  EXPECT_EQ(handler->closes().front().code, -4);
  EXPECT_EQ(handler->closes().front().reason, "connect error");
  EXPECT_TRUE(handler->connected().empty());
}

// A client on a connected socket towards the peer; its id and local port.
struct Connected {
  unsigned int id = 0;
  unsigned short local = 0;
};

class QlinkUdpClient : public QlinkUdp {
 protected:
  Connected Open(Recorder* client, unsigned short peerPort) {
    Connected out;
    if (!net::Framework::createUdpClient(client, "127.0.0.1", peerPort, 0) || !client->WaitConnected()) return out;
    out.id = client->firstId();
    OnConnection(out.id, [&](net::UdpConnection* c) { out.local = c ? c->getLocalPort() : 0; });
    return out;
  }
};

TEST_F(QlinkUdpClient, EmptyDatagramIsLoggedAndTheConnectionStaysOpen) {
  Start();
  Peer peer;
  nub::RcVar<Recorder> client(new Recorder());
  const Connected c = Open(client.get(), peer.port());
  ASSERT_NE(c.local, 0);
  std::string dump;
  ASSERT_TRUE(OnConnection(c.id, [&](net::UdpConnection* u) { dump = u->dump(); }));
  peer.SendTo(c.local, "");
  const std::string line = "read recv failed, counterpart has shut off on connection " + dump;
  ASSERT_TRUE(testsupport::WaitFor([&] { return Logged(nub::LOG_ERROR, line); }));
  peer.SendTo(c.local, "after");
  ASSERT_TRUE(testsupport::WaitFor([&] { return !client->calls().empty(); }));
  EXPECT_EQ(Data(client.get()), std::vector<std::string>{"after"});
  EXPECT_TRUE(client->closes().empty());
  int status = -1;
  ASSERT_TRUE(OnConnection(c.id, [&](net::UdpConnection* u) { status = u ? u->status() : -1; }));
  EXPECT_EQ(status, 1);
}

TEST_F(QlinkUdpClient, ADatagramLongerThanTheRoomOfferedIsCut) {
  Start();
  Peer peer;
  nub::RcVar<Recorder> client(new Recorder());
  const Connected c = Open(client.get(), peer.port());
  ASSERT_NE(c.local, 0);
  std::string big(20000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  peer.SendTo(c.local, big);
  peer.SendTo(c.local, "next");
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->calls().size() >= 2; }));
  const auto data = Data(client.get());
  ASSERT_GE(data[0].size(), 4095u);
  ASSERT_LT(data[0].size(), big.size());
  EXPECT_EQ(data[0], big.substr(0, data[0].size()));
  EXPECT_EQ(data[1], "next") << "the rest of the long datagram is gone";
  uint64_t received = 0;
  ASSERT_TRUE(OnConnection(c.id, [&](net::UdpConnection* u) { received = u->getRecvBytes(); }));
  EXPECT_EQ(received, data[0].size() + 4);
}

TEST_F(QlinkUdpClient, CloseReportsOnce) {
  Start();
  Peer peer;
  nub::RcVar<Recorder> client(new Recorder());
  const Connected c = Open(client.get(), peer.port());
  ASSERT_NE(c.id, 0u);
  ASSERT_TRUE(OnConnection(c.id, [&](net::UdpConnection* u) {
    nub::RcVar<net::Connection> hold(u);
    u->close();
    u->close();
    u->close(-2, "again");
  }));
  ASSERT_EQ(client->closes().size(), 1u);
  EXPECT_EQ(client->closes().front().code, -11);
  EXPECT_EQ(client->closes().front().reason, "close");
  ASSERT_TRUE(OnWorker(0, [&] { EXPECT_EQ(net::Manager::get(0)->getConnection(c.id), nullptr); }));
}

TEST_F(QlinkUdpClient, KeepaliveBeatsWhileDatagramsComeAndClosesAfterTwiceItsTime) {
  Start();
  Peer peer;
  nub::RcVar<Recorder> client(new Recorder());
  const Connected c = Open(client.get(), peer.port());
  ASSERT_NE(c.local, 0);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(OnConnection(c.id, [](net::UdpConnection* u) { u->setKeepaliveTimeout(1000); }));
  std::string dump;
  ASSERT_TRUE(OnConnection(c.id, [&](net::UdpConnection* u) { dump = u->dump(); }));
  // Datagrams every 300 ms until two beats were heard.
  const int64_t start = tcppeer::NowMs();
  int64_t last = 0;
  while (client->heartbeats().size() < 2 && tcppeer::NowMs() - start < 20000) {
    peer.SendTo(c.local, "k");
    last = tcppeer::NowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_GE(client->heartbeats().size(), 2u);
  EXPECT_TRUE(client->closes().empty()) << "closed while datagrams arrived";
  ASSERT_TRUE(client->WaitClosed());
  const std::string out = ::testing::internal::GetCapturedStdout();
  const tcppeer::CloseEvent e = client->closes().front();
  EXPECT_EQ(e.code, -1);
  EXPECT_EQ(e.reason, "keepalive timeout");
  // Two whole seconds of the wall clock apart: at least one second of silence.
  EXPECT_GE(e.atMs - last, 950) << "closed too soon after the last datagram";
  EXPECT_NE(out.find(dump + " recv timeout for 2000"), std::string::npos) << out;
}

TEST_F(QlinkUdp, AnAcceptedConnectionClosesAfterItsTimeoutOfSilence) {
  Start();
  nub::RcVar<Server> server(new Server());
  const unsigned short port = Listen(server.get(), 1000);
  ASSERT_NE(port, 0);
  Peer peer;
  const int64_t sent = tcppeer::NowMs();
  peer.SendTo(port, "once");
  Recorder* accepted = server->recorder();
  ASSERT_TRUE(accepted->WaitClosed());
  const tcppeer::CloseEvent e = accepted->closes().front();
  EXPECT_EQ(e.code, -1);
  EXPECT_EQ(e.reason, "recv timeout");
  EXPECT_GE(e.atMs - sent, 900);
  EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, accepted->connected().front().dump + " recv timeout for 1000 ms diff: "));
}

TEST_F(QlinkUdp, ClientExchangesAThousandDatagramsWithSocat) {
  std::unique_ptr<testsupport::ChildProcess> socat;
  unsigned short port = 0;
  for (int attempt = 0; attempt < 5 && !socat; ++attempt) {
    port = testsupport::FreeUdpPort();
    // One echo process for the client's one address; every datagram is 1200
    // bytes, so blocks of 1200 keep their bounds through socat's pipe.
    socat = testsupport::ChildProcess::Spawn(
        {"socat", "-b1200", "UDP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1", "PIPE"});
    if (!testsupport::WaitFor([&] { return testsupport::UdpPortBound(port); }, std::chrono::seconds(10))) {
      socat->Stop();
      socat.reset();
    }
  }
  ASSERT_TRUE(socat) << "socat did not bind";
  Start();
  nub::RcVar<Recorder> client(new Recorder());
  ASSERT_TRUE(net::Framework::createUdpClient(client.get(), "127.0.0.1", port, 0));
  ASSERT_TRUE(client->WaitConnected());
  const unsigned int id = client->firstId();
  auto payload = [](int i) {
    std::string p(1200, static_cast<char>('A' + i % 26));
    std::snprintf(&p[0], 8, "%07d", i);
    p[7] = '|';
    return p;
  };
  // Echoes by index; the ones not back are sent again (UDP may lose some).
  std::mutex m;
  std::vector<std::string> echoes(1000);
  client->setPolicy([&](net::Connection*, const char* data, unsigned int size) {
    const int i = size >= 7 ? std::atoi(std::string(data, 7).c_str()) : -1;
    std::lock_guard<std::mutex> lock(m);
    if (i >= 0 && i < 1000 && echoes[i].empty()) echoes[i].assign(data, size);
    return static_cast<int>(size);
  });
  auto back = [&](int i) {
    std::lock_guard<std::mutex> lock(m);
    return !echoes[i].empty();
  };
  for (int round = 0; round < 3; ++round) {
    std::vector<int> missing;
    for (int i = 0; i < 1000; ++i)
      if (!back(i)) missing.push_back(i);
    if (missing.empty()) break;
    // Windows of 20 in flight.
    for (size_t at = 0; at < missing.size(); at += 20) {
      const size_t end = std::min(missing.size(), at + 20);
      ASSERT_TRUE(OnConnection(id, [&](net::UdpConnection* c) {
        for (size_t k = at; k < end; ++k) c->send(payload(missing[k]));
      }));
      testsupport::WaitFor(
          [&] {
            for (size_t k = at; k < end; ++k)
              if (!back(missing[k])) return false;
            return true;
          },
          std::chrono::seconds(2));
    }
  }
  int unchanged = 0;
  {
    std::lock_guard<std::mutex> lock(m);
    for (int i = 0; i < 1000 && unchanged + 3 >= i; ++i) {
      if (echoes[i] == payload(i)) {
        ++unchanged;
      } else {
        ADD_FAILURE() << "datagram " << i << (echoes[i].empty() ? " never came back" : " came back changed");
      }
    }
  }
  EXPECT_EQ(unchanged, 1000);
  ASSERT_TRUE(net::UdpClient::destory(id));
  ASSERT_TRUE(client->WaitClosed());
  socat->Stop();
}

// The plain datagram socket.
class Listener : public net::UdpSocket::Listener {
 public:
  struct Datagram {
    std::string data;
    unsigned int count;
    unsigned int ip;
    unsigned short port;
    bool truncated;
  };
  void onData(net::UdpSocket* s, const char* data, unsigned int size, unsigned int ip, unsigned short port) override {
    std::lock_guard<std::mutex> lock(m);
    datagrams.push_back({std::string(data, size), size, ip, port, s && s->truncated()});
  }
  void onWrite(net::UdpSocket*) override { ++writes; }
  void onTimeout(net::UdpSocket*) override { ++timeouts; }
  std::vector<Datagram> list() {
    std::lock_guard<std::mutex> lock(m);
    return datagrams;
  }
  std::mutex m;
  std::vector<Datagram> datagrams;
  std::atomic<int> writes{0};
  std::atomic<int> timeouts{0};
};

class QlinkUdpSocket : public QlinkUdp {
 protected:
  // Made and bound to 127.0.0.1 on worker 1; its port.
  unsigned short Make(Listener* l) {
    unsigned short port = 0;
    OnWorker(0, [&] {
      socket_ = new net::UdpSocket(l);
      if (socket_->bind("127.0.0.1", 0)) port = socket_->getLocalPort();
    });
    return port;
  }
  void TearDown() override {
    if (socket_) OnWorker(0, [&] { socket_ = nullptr; });
    QlinkUdp::TearDown();
  }
  nub::RcVar<net::UdpSocket> socket_;
};

TEST_F(QlinkUdpSocket, DatagramsArriveCutToTwoThousandBytesWithTheSenderInNetworkOrder) {
  Start();
  Listener l;
  const unsigned short port = Make(&l);
  ASSERT_NE(port, 0);
  Peer fixed(5004, true);
  Peer any;
  Peer& sender = fixed.bound() ? fixed : any;
  struct Row {
    size_t size;
    unsigned int count;
  } rows[] = {{3000, 2000}, {2000, 2000}, {1, 1}};
  std::string sent;
  for (const Row& r : rows) {
    const std::string data(r.size, static_cast<char>('0' + r.size % 10));
    sender.SendTo(port, data);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !l.list().empty(); })) << r.size;
    const Listener::Datagram d = l.list().back();
    EXPECT_EQ(d.count, r.count) << r.size;
    EXPECT_EQ(d.data, data.substr(0, r.count)) << r.size;
    EXPECT_EQ(d.truncated, r.size > 2000) << r.size;
    EXPECT_EQ(d.ip, htonl(INADDR_LOOPBACK)) << r.size;
    EXPECT_EQ(d.port, htons(sender.port())) << r.size;
    if (sender.port() == 5004) {
      EXPECT_EQ(d.port, 0x8C13) << r.size;
    }
    std::lock_guard<std::mutex> lock(l.m);
    l.datagrams.clear();
  }
  uint64_t received = 0;
  std::string dump;
  ASSERT_TRUE(OnWorker(0, [&] {
    received = socket_->recvBytes();
    dump = socket_->dump();
  }));
  EXPECT_EQ(received, 4001u);
  EXPECT_EQ(dump, "UDP{<" + std::to_string(socket_->getSocket()) + ">127.0.0.1:" + std::to_string(port) + "}");
}

TEST_F(QlinkUdpSocket, RecvTimeoutStaysQuietWhileDatagramsComeAndFiresOnceAfterSilence) {
  Start();
  Listener l;
  const unsigned short port = Make(&l);
  ASSERT_NE(port, 0);
  int stored[2] = {0, 0};
  ASSERT_TRUE(OnWorker(0, [&] {
    socket_->setRecvTimeout(0);
    stored[0] = socket_->recvTimeout();
    socket_->setRecvTimeout(-5);
    stored[1] = socket_->recvTimeout();
    socket_->setRecvTimeout(1000);
  }));
  EXPECT_EQ(stored[0], -1);
  EXPECT_EQ(stored[1], -1);
  Peer peer;
  const int64_t start = tcppeer::NowMs();
  while (tcppeer::NowMs() - start < 2500) {
    peer.SendTo(port, "t");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_EQ(l.timeouts.load(), 0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return l.timeouts.load() == 1; }));
  bool armed = true;
  ASSERT_TRUE(OnWorker(0, [&] { armed = static_cast<net::Handler*>(socket_.get())->armed(); }));
  EXPECT_FALSE(armed) << "a fired time-out is not armed again";
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, "recv timeout for 1000 ms diff: "));
}

TEST_F(QlinkUdpSocket, AFailedBindReturnsFalseAndNothingArrives) {
  Start();
  Peer blocker;  // no address reuse: the socket's bind fails
  Listener l;
  bool bound = true;
  unsigned int flags = 0;
  std::string dump;
  ASSERT_TRUE(OnWorker(0, [&] {
    socket_ = new net::UdpSocket(&l);
    dump = socket_->dump();
    bound = socket_->bind("127.0.0.1", blocker.port());
    flags = socket_->getFlags();
  }));
  EXPECT_FALSE(bound);
  EXPECT_EQ(flags & net::SEL_READ, 0u);
  EXPECT_EQ(dump, "UDP{<" + std::to_string(socket_->getSocket()) + ">0.0.0.0:0}");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, "socket bind 127.0.0.1:" + std::to_string(blocker.port()) + " failed, "));
  Peer peer;
  peer.SendTo(blocker.port(), "lost");
  ASSERT_TRUE(OnWorker(0, [] {}));
  EXPECT_TRUE(l.list().empty());
}

// In a namespace of its own, where lo lets about ten 1000-byte packets out
// per second and queues the rest: a tiny send buffer fills up and sends
// would block. Exit code 77: no such queueing discipline here.
const int kNoShaper = 77;

void InShapedNamespace(const std::function<void()>& body) {
  const auto r = testsupport::RunInNamespaces({}, [&] {
    const std::string out = testsupport::Shell("tc qdisc add dev lo root tbf rate 80kbit burst 1600 latency 10s");
    if (out.compare(0, 4, "ERR ") == 0) {
      std::fprintf(stderr, "%s", out.c_str());
      ::_exit(kNoShaper);
    }
    body();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  if (r.child.exit_code == kNoShaper) GTEST_SKIP() << "no token bucket queueing discipline: " << r.child.err;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST_F(QlinkUdpSocket, ASendThatWouldBlockMakesTheSocketBusyUntilCleared) {
  InShapedNamespace([] {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    net::Framework::start(1);
    Listener l;
    nub::RcVar<net::UdpSocket> s;
    Peer target;
    unsigned int results[64] = {};
    int blockedAt = -1;
    bool busy = false;
    unsigned int flags = 0;
    ASSERT_TRUE(OnWorker(0, [&] {
      s = new net::UdpSocket(&l);
      s->bind("127.0.0.1", 0);
      s->setSendBuffer(1);
      const std::string data(1000, 'b');
      for (int i = 0; i < 64 && blockedAt < 0; ++i) {
        results[i] = s->send(data.data(), 1000, "127.0.0.1", target.port());
        if (results[i] == 0) blockedAt = i;
      }
      busy = s->busy();
      flags = s->getFlags();
    }));
    ASSERT_GE(blockedAt, 1) << "no send would block";
    for (int i = 0; i < blockedAt; ++i) EXPECT_EQ(results[i], 1000u) << i;
    EXPECT_TRUE(busy);
    EXPECT_EQ(flags & net::SEL_WRITE, static_cast<unsigned int>(net::SEL_WRITE));
    ASSERT_TRUE(testsupport::WaitFor([&] { return l.writes.load() >= 1; })) << "no write readiness";
    ASSERT_TRUE(OnWorker(0, [&] {
      s->clearBusy();
      busy = s->busy();
      flags = s->getFlags();
    }));
    EXPECT_FALSE(busy);
    EXPECT_EQ(flags & net::SEL_WRITE, 0u);
    unsigned int again = 0;
    ASSERT_TRUE(OnWorker(0, [&] {
      s->clearBusy();
      again = s->getFlags();
    }));
    EXPECT_EQ(again, flags) << "clearing a socket that is not busy changed it";
    ASSERT_TRUE(OnWorker(0, [&] { s = nullptr; }));
    tcppeer::StopWorkers();
  });
}

TEST_F(QlinkUdpClient, ASendReturnsItsLengthAlsoWhenTheSocketTakesNothing) {
  InShapedNamespace([] {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    net::Framework::start(1);
    Peer peer;
    nub::RcVar<Recorder> client(new Recorder());
    ASSERT_TRUE(net::Framework::createUdpClient(client.get(), "127.0.0.1", peer.port(), 0));
    ASSERT_TRUE(client->WaitConnected());
    const unsigned int id = client->firstId();
    int calls = 0;
    bool allReturned = true;
    uint64_t requested = 0, sent = 0;
    ASSERT_TRUE(tcppeer::OnWorker(id, [&] {
      net::Connection* c = net::Manager::get(0)->getConnection(id);
      c->setBufferSize(1, 0);
      const std::string data(100, 'c');
      // Until one send was not taken.
      while (calls < 500 && c->getSentBytes() == 100u * static_cast<unsigned int>(calls)) {
        allReturned = c->send(data) == 100 && allReturned;
        ++calls;
      }
      requested = c->getSendBytes();
      sent = c->getSentBytes();
    }));
    EXPECT_TRUE(allReturned);
    EXPECT_EQ(requested, 100u * static_cast<unsigned int>(calls));
    EXPECT_EQ(sent, requested - 100) << "only the last send was refused";
    EXPECT_TRUE(Logged(nub::LOG_ERROR, "just 0 of 100 bytes were sent"));
    EXPECT_TRUE(client->closes().empty());
    tcppeer::StopWorkers();
  });
}

TEST_F(QlinkUdpSocket, AHostNameIsNotResolvedWhenSending) {
  // In a namespace: the datagram is refused by the kernel anyway.
  const auto r = testsupport::RunInNamespaces({}, [] {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    net::Framework::start(1);
    Listener l;
    nub::RcVar<net::UdpSocket> s;
    unsigned int result = 0;
    ASSERT_TRUE(OnWorker(0, [&] {
      s = new net::UdpSocket(&l);
      s->bind("127.0.0.1", 0);
      result = s->send("n", 1, "localhost", 9);
      s = nullptr;
    }));
    EXPECT_EQ(result, 0xFFFFFFFFu);
    EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, "happen error: "));
    EXPECT_EQ(net::aton_addr("localhost"), 0xFFFFFFFFu);
    tcppeer::StopWorkers();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

}  // namespace udp_cases
