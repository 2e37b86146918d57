// The socket helper over real loopback sockets.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/deps/net/net_socket_helper.h"
#include "qlink_base/nub_thread.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"

namespace {

using net::SocketHelper;

const unsigned int kLoopback = htonl(INADDR_LOOPBACK);

// Runs f and returns the library error it throws; fails when it throws none.
nub::Exception Thrown(const std::function<void()>& f) {
  try {
    f();
  } catch (const nub::Exception& e) {
    return e;
  }
  ADD_FAILURE() << "no nub::Exception";
  return nub::Exception(12345, "none");
}

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// A listener and one accepted connection on 127.0.0.1.
struct Pair {
  SocketHelper listener;
  SocketHelper client;
  SocketHelper server;
  unsigned short port = 0;

  Pair() {
    listener.socket(SocketHelper::TYPE_STREAM);
    listener.bind(0, "127.0.0.1");
    listener.listen();
    listener.getLocal(&port);
    client.socket(SocketHelper::TYPE_STREAM);
    EXPECT_TRUE(client.connect(kLoopback, port, 30000));
    unsigned int addr = 0;
    unsigned short peer_port = 0;
    server.attach(listener.accept(&addr, &peer_port));
    unsigned short client_port = 0;
    EXPECT_EQ(client.getLocal(&client_port), kLoopback);
    EXPECT_EQ(addr, kLoopback);
    EXPECT_EQ(peer_port, client_port);
  }
};

TEST(QlinkSocketHelper, AddressTexts) {
  EXPECT_EQ(net::aton_addr("1.2.3.4"), htonl(0x01020304));
  EXPECT_EQ(net::aton_addr(std::string("127.0.0.1")), kLoopback);
  EXPECT_EQ(net::aton_addr("localhost"), 0xFFFFFFFFu);
  EXPECT_FALSE(net::valid_addr(net::aton_addr(std::string("localhost"))));
  EXPECT_TRUE(net::valid_addr(0));
  EXPECT_TRUE(net::valid_addr(net::aton_addr("1.2.3.4")));
  EXPECT_EQ(net::addr_ntoa(0xFFFFFFFFu), "255.255.255.255");
  EXPECT_EQ(net::addr_ntoa(htonl(0x01020304)), "1.2.3.4");
  EXPECT_EQ(net::addr_ntoa(0), "0.0.0.0");
}

TEST(QlinkSocketHelper, BindAddresses) {
  struct Case {
    const char* name;
    std::function<void(SocketHelper&)> bind;
    unsigned int local;
  } const cases[] = {
      {"empty text", [](SocketHelper& s) { s.bind(0, std::string()); }, 0},
      {"null text", [](SocketHelper& s) { s.bind(0, static_cast<const char*>(nullptr)); }, 0},
      {"loopback text", [](SocketHelper& s) { s.bind(0, "127.0.0.1"); }, kLoopback},
      {"loopback number", [](SocketHelper& s) { s.bind(0, kLoopback); }, kLoopback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SocketHelper s;
    s.socket(SocketHelper::TYPE_STREAM);
    c.bind(s);
    unsigned short port = 0;
    EXPECT_EQ(s.getLocal(&port), c.local);
    EXPECT_NE(port, 0);
    int reuse = 0;
    int len = sizeof(reuse);
    EXPECT_TRUE(s.getSockopt(SOL_SOCKET, SO_REUSEADDR, &reuse, &len));
    EXPECT_EQ(reuse, 1);
  }

  SocketHelper bad;
  bad.socket(SocketHelper::TYPE_STREAM);
  const nub::Exception invalid = Thrown([&] { bad.bind(0, "999.1.1.1"); });
  EXPECT_EQ(invalid.getCode(), -1);
  EXPECT_EQ(invalid.getMessage(), "bind: invalid ip");

  Pair pair;
  SocketHelper taken;
  taken.socket(SocketHelper::TYPE_STREAM);
  const nub::Exception in_use = Thrown([&] { taken.bind(pair.port, "127.0.0.1"); });
  EXPECT_EQ(in_use.getCode(), -1);
  EXPECT_EQ(in_use.getMessage(), "bind at " + std::to_string(pair.port));
}

TEST(QlinkSocketHelper, LoopbackBehaviour) {
  struct Case {
    const char* name;
    std::function<void(Pair&)> check;
  } const cases[] = {
      {"recv after the peer closed throws",
       [](Pair& p) {
         p.client.close();
         const nub::Exception e = Thrown([&] {
           char buf[8];
           p.server.recv(buf, sizeof(buf));
         });
         EXPECT_EQ(e.getCode(), -1);
         EXPECT_EQ(e.getMessage(), "recv failed, counterpart has shut off");
       }},
      {"recv with no data returns 0",
       [](Pair& p) {
         p.server.setBlocking(false);
         EXPECT_TRUE(p.server.checkFlags(SocketHelper::FLAG_NONBLOCKING | SocketHelper::FLAG_CONNECTED));
         char buf[8];
         EXPECT_EQ(p.server.recv(buf, sizeof(buf)), 0);
         EXPECT_TRUE(p.server.checkFlags(SocketHelper::FLAG_RECEIVED));
         p.server.setBlocking(true);
         EXPECT_FALSE(p.server.checkFlags(SocketHelper::FLAG_NONBLOCKING));
         EXPECT_EQ(::fcntl(p.server.getSocket(), F_GETFL) & O_NONBLOCK, 0);
       }},
      {"sent bytes arrive and are counted",
       [](Pair& p) {
         EXPECT_EQ(p.client.send("hello", 5), 5);
         EXPECT_TRUE(p.client.checkFlags(SocketHelper::FLAG_SENT));
         EXPECT_TRUE(testsupport::WaitFor([&] { return p.server.getAvailBytes() == 5; }));
         EXPECT_EQ(p.server.waitEvent(1, 30000) & 1, 1);
         char buf[8] = {};
         EXPECT_EQ(p.server.recv(buf, sizeof(buf)), 5);
         EXPECT_STREQ(buf, "hello");
         EXPECT_EQ(p.server.getAvailBytes(), 0u);
       }},
      {"accept with nothing pending returns -1",
       [](Pair& p) {
         p.listener.setBlocking(false);
         std::string addr = "untouched";
         unsigned short port = 1;
         EXPECT_EQ(p.listener.accept(&addr, &port), -1);
         EXPECT_EQ(addr, "untouched");
         SocketHelper second;
         second.socket(SocketHelper::TYPE_STREAM);
         EXPECT_TRUE(second.connect(kLoopback, p.port, 30000));
         ASSERT_EQ(p.listener.waitEvent(1, 30000), 1);
         const int fd = p.listener.accept(&addr, &port);
         EXPECT_GE(fd, 0);
         EXPECT_EQ(addr, "127.0.0.1");
         SocketHelper::soclose(fd);
         EXPECT_FALSE(IsOpen(fd));
       }},
      {"a listener has no byte count",
       [](Pair& p) {
         EXPECT_TRUE(p.listener.checkFlags(SocketHelper::FLAG_LISTENING));
         EXPECT_EQ(p.listener.getAvailBytes(), 0xFFFFFFFFu);
       }},
      {"shutting a selected side throws code 0",
       [](Pair& p) {
         p.server.setFlags(SocketHelper::FLAG_SEL_READ);
         nub::Exception e = Thrown([&] { p.server.shutdown(1); });
         EXPECT_EQ(e.getCode(), 0);
         EXPECT_EQ(e.getMessage(), "shutdown recv, but SEL_READ setup");
         EXPECT_FALSE(p.server.checkFlags(SocketHelper::FLAG_RECV_SHUT));
         p.server.clearFlags(SocketHelper::FLAG_SEL_READ);
         p.server.setFlags(SocketHelper::FLAG_SEL_WRITE);
         e = Thrown([&] { p.server.shutdown(3); });
         EXPECT_EQ(e.getCode(), 0);
         EXPECT_EQ(e.getMessage(), "shutdown send, but SEL_WRITE setup");
         // The peer can still send: nothing was shut down.
         EXPECT_EQ(p.client.send("x", 1), 1);
         EXPECT_TRUE(testsupport::WaitFor([&] { return p.server.getAvailBytes() == 1; }));
       }},
      {"shutting the sending side ends the peer's reads",
       [](Pair& p) {
         EXPECT_EQ(p.server.shutdown(2), 0);
         EXPECT_TRUE(p.server.checkFlags(SocketHelper::FLAG_SEND_SHUT));
         const nub::Exception e = Thrown([&] {
           char buf[4];
           p.client.recv(buf, sizeof(buf));
         });
         EXPECT_EQ(e.getMessage(), "recv failed, counterpart has shut off");
       }},
      {"detach leaves the descriptor open",
       [](Pair& p) {
         int fd = -1;
         {
           SocketHelper owner;
           owner.attach(p.server.detach());
           EXPECT_FALSE(p.server.isValid());
           EXPECT_EQ(p.server.getFlags(), 0u);
           fd = owner.detach();
           EXPECT_EQ(owner.getSocket(), -1);
         }
         ASSERT_TRUE(IsOpen(fd));
         EXPECT_EQ(::send(fd, "ok", 2, 0), 2);
         char buf[2];
         EXPECT_EQ(p.client.recv(buf, 2), 2);
         ::close(fd);
         int closed = -1;
         {
           SocketHelper owner;
           owner.attach(p.client.detach());
           closed = owner.getSocket();
         }
         EXPECT_FALSE(IsOpen(closed));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair;
    c.check(pair);
  }
}

TEST(QlinkSocketHelper, AcceptOutOfDescriptorsTriesAgainLater) {
  Pair p;
  SocketHelper second;
  second.socket(SocketHelper::TYPE_STREAM);
  ASSERT_TRUE(second.connect(kLoopback, p.port, 30000));
  ASSERT_EQ(p.listener.waitEvent(1, 30000), 1);
  p.listener.setBlocking(false);
  // Take every descriptor the limit allows.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::vector<int> fillers;
  for (int fd; (fd = ::dup(0)) >= 0;) fillers.push_back(fd);
  const int out_of_descriptors = errno;
  unsigned int addr = 0;
  const int refused = p.listener.accept(&addr, nullptr);
  for (int fd : fillers) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(out_of_descriptors, EMFILE);
  EXPECT_EQ(refused, -1);
  // The connection still waits and is taken once descriptors are free.
  const int fd = p.listener.accept(&addr, nullptr);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(addr, kLoopback);
  SocketHelper::soclose(fd);
}

TEST(QlinkSocketHelper, SendAfterResetThrowsWithoutSigpipe) {
  ASSERT_NE(std::signal(SIGPIPE, SIG_DFL), SIG_ERR);
  Pair p;
  linger hard{1, 0};
  ASSERT_TRUE(p.server.setSockopt(SOL_SOCKET, SO_LINGER, &hard, sizeof(hard)));
  p.server.close();
  // The reset has arrived once the socket reports it.
  ASSERT_TRUE(testsupport::WaitFor([&] {
    pollfd pfd{p.client.getSocket(), POLLIN, 0};
    return ::poll(&pfd, 1, 0) == 1 && (pfd.revents & (POLLERR | POLLHUP)) != 0;
  }));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const nub::Exception e = Thrown([&] { p.client.send("data", 4); });
    EXPECT_TRUE(e.getCode() == ECONNRESET || e.getCode() == EPIPE) << e.getCode();
    EXPECT_EQ(e.getMessage(), std::strerror(e.getCode()));
  }
  // Still here: SIGPIPE at its default action would have ended the process.
  SUCCEED();
}

TEST(QlinkSocketHelper, TimedConnectFailures) {
  testsupport::FullListener full;
  SocketHelper unanswered;
  unanswered.socket(SocketHelper::TYPE_STREAM);
  unanswered.setBlocking(false);
  const int64_t start = nub::clock();
  EXPECT_FALSE(unanswered.connect(kLoopback, full.Port(), 300));
  EXPECT_GE(nub::clock() - start, 290);
  EXPECT_FALSE(unanswered.checkFlags(SocketHelper::FLAG_CONNECTED));

  SocketHelper refused;
  refused.socket(SocketHelper::TYPE_STREAM);
  refused.setBlocking(false);
  const int64_t before = nub::clock();
  const nub::Exception e = Thrown([&] { refused.connect(kLoopback, testsupport::ClosedPort(), 60000); });
  // The refusal shows as the poll's error, or at once from the call itself.
  if (e.getCode() == -1) {
    EXPECT_EQ(e.getMessage(), "POLLERR");
  } else {
    EXPECT_EQ(e.getCode(), ECONNREFUSED);
    EXPECT_EQ(e.getMessage(), std::strerror(ECONNREFUSED));
  }
  // Not the time-out: the refusal ends the wait.
  EXPECT_LT(nub::clock() - before, 60000);
}

TEST(QlinkSocketHelper, NonblockingConnectCompletes) {
  SocketHelper listener;
  listener.socket(SocketHelper::TYPE_STREAM);
  listener.bind(0, "127.0.0.1");
  listener.listen();
  unsigned short port = 0;
  listener.getLocal(&port);

  SocketHelper client;
  client.socket(SocketHelper::TYPE_STREAM);
  client.setBlocking(false);
  if (!client.connect(kLoopback, port)) {
    EXPECT_FALSE(client.checkFlags(SocketHelper::FLAG_CONNECTED));
    ASSERT_EQ(client.waitEvent(2, 30000) & 2, 2);
  }
  EXPECT_EQ(client.completeNonblockingConnect(), "connect ok");
  EXPECT_TRUE(client.checkFlags(SocketHelper::FLAG_CONNECTED));
  unsigned short peer_port = 0;
  EXPECT_EQ(client.getPeer(&peer_port), kLoopback);
  EXPECT_EQ(peer_port, port);

  SocketHelper refused;
  refused.socket(SocketHelper::TYPE_STREAM);
  refused.setBlocking(false);
  bool threw = false;
  try {
    if (!refused.connect(kLoopback, testsupport::ClosedPort())) {
      pollfd pfd{refused.getSocket(), POLLOUT, 0};
      ASSERT_EQ(::poll(&pfd, 1, 30000), 1);
    }
  } catch (const nub::Exception& e) {
    threw = true;
    EXPECT_EQ(e.getCode(), ECONNREFUSED);
  }
  if (!threw) {
    EXPECT_EQ(refused.completeNonblockingConnect(), "connect noneblock");
  }
  EXPECT_FALSE(refused.checkFlags(SocketHelper::FLAG_CONNECTED));
}

TEST(QlinkSocketHelper, DatagramsAndAcceptFrom) {
  SocketHelper server;
  server.socket(SocketHelper::TYPE_DATAGRAM);
  server.bind(0, "127.0.0.1");
  unsigned short server_port = 0;
  server.getLocal(&server_port);

  SocketHelper client;
  client.socket(SocketHelper::TYPE_DATAGRAM);
  client.bind(0, "127.0.0.1");
  unsigned short client_port = 0;
  client.getLocal(&client_port);

  // Nothing there yet: no error, no bytes.
  server.setBlocking(false);
  char buf[16];
  sockaddr_in from{};
  int from_len = sizeof(from);
  EXPECT_EQ(server.recvfrom(buf, sizeof(buf), &from, &from_len), 0);
  server.setBlocking(true);

  EXPECT_EQ(client.sendto("hi", 2, kLoopback, server_port), 2);
  std::string first;
  unsigned int addr = 0;
  unsigned short port = 0;
  SocketHelper accepted;
  accepted.attach(server.acceptfrom(&first, &addr, &port));
  EXPECT_EQ(first, "hi");
  EXPECT_EQ(addr, kLoopback);
  EXPECT_EQ(port, client_port);
  unsigned short local_port = 0;
  EXPECT_EQ(accepted.getLocal(&local_port), kLoopback);
  EXPECT_EQ(local_port, server_port);

  EXPECT_EQ(accepted.send("back", 4), 4);
  from_len = sizeof(from);
  ASSERT_EQ(client.waitEvent(1, 30000), 1);
  EXPECT_EQ(client.recvfrom(buf, sizeof(buf), &from, &from_len), 4);
  EXPECT_EQ(std::string(buf, 4), "back");
  EXPECT_EQ(ntohs(from.sin_port), server_port);
  EXPECT_TRUE(client.checkFlags(SocketHelper::FLAG_SENT | SocketHelper::FLAG_RECEIVED));
}

TEST(QlinkSocketHelper, AcceptfromWithNothingToReadMakesNoSocket) {
  SocketHelper server;
  server.socket(SocketHelper::TYPE_DATAGRAM);
  server.bind(0, "127.0.0.1");
  server.setBlocking(false);
  std::string first = "untouched";
  unsigned int addr = 7;
  unsigned short port = 7;
  const int before = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(before, 0);
  ::close(before);
  EXPECT_EQ(server.acceptfrom(&first, &addr, &port), -1);
  EXPECT_EQ(first, "untouched");
  EXPECT_EQ(addr, 7u);
  EXPECT_EQ(port, 7);
  // No descriptor was left open behind the call.
  const int after = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(after, before);
  if (after >= 0) ::close(after);
}

TEST(QlinkSocketHelper, BufferSizesAndOptions) {
  SocketHelper s;
  s.socket(SocketHelper::TYPE_STREAM);
  s.setSendBuffer(65536);
  s.setRecvBuffer(32768);
  // The kernel doubles what it is given.
  EXPECT_GE(s.getSendBuffer(), 65536);
  EXPECT_GE(s.getRecvBuffer(), 32768);
  s.setSendBuffer(131072);
  EXPECT_GE(s.getSendBuffer(), 131072);
  EXPECT_EQ(SocketHelper::howShutdown(1), SHUT_RD);
  EXPECT_EQ(SocketHelper::howShutdown(2), SHUT_WR);
  EXPECT_EQ(SocketHelper::howShutdown(3), SHUT_RDWR);
  EXPECT_EQ(SocketHelper::howShutdown(0), SHUT_RDWR);
  EXPECT_TRUE(SocketHelper::isIgnoreError(EAGAIN));
  EXPECT_FALSE(SocketHelper::isIgnoreError(ECONNRESET));
  EXPECT_TRUE(SocketHelper::isIgnoreAcceptError(EMFILE));
  EXPECT_FALSE(SocketHelper::isIgnoreConnect(EINTR));
  EXPECT_TRUE(s.getLocalIps().empty());
}

TEST(QlinkSocketHelper, CallsWithoutADescriptorThrowTheirNames) {
  struct Case {
    const char* name;
    std::function<void(SocketHelper&)> call;
    const char* message;
  } const cases[] = {
      {"getsndbuf", [](SocketHelper& s) { s.getSendBuffer(); }, "getsndbuf"},
      {"getrcvbuf", [](SocketHelper& s) { s.getRecvBuffer(); }, "getrcvbuf"},
      {"setsndbuf", [](SocketHelper& s) { s.setSendBuffer(1); }, "setsndbuf"},
      {"setrcvbuf", [](SocketHelper& s) { s.setRecvBuffer(1); }, "setrcvbuf"},
      {"setreuse", [](SocketHelper& s) { s.setReuse(); }, "setreuse"},
      {"sigpipe", [](SocketHelper& s) { s.setIngoreSignal_SIGPIPE(); }, "set ingore signal : SIGPIPE"},
      {"blocking", [](SocketHelper& s) { s.setBlocking(false); }, "setblocking F_GETFL"},
      {"avail", [](SocketHelper& s) { s.getAvailBytes(); }, "getavailbytes"},
      {"local", [](SocketHelper& s) { s.getLocal(nullptr); }, "getlocal"},
      {"peer", [](SocketHelper& s) { s.getPeer(nullptr); }, "getpeer"},
      {"listen", [](SocketHelper& s) { s.listen(); }, "listen"},
      {"poll", [](SocketHelper& s) { s.waitEvent(1, 0); }, "poll invalid int"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SocketHelper s;
    const nub::Exception e = Thrown([&] { c.call(s); });
    EXPECT_EQ(e.getCode(), -1);
    EXPECT_EQ(e.getMessage(), c.message);
    EXPECT_EQ(s.getFlags(), 0u);
  }
  // A descriptor that is not a socket.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  SocketHelper pipe_end;
  pipe_end.attach(fds[0]);
  EXPECT_EQ(Thrown([&] { pipe_end.setIngoreSignal_SIGPIPE(); }).getMessage(), "set ingore signal : SIGPIPE");
  ::close(fds[1]);
}

}  // namespace
