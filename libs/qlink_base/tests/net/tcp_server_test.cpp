// The TCP server: listening on io workers, repeated listens, accepting and
// closing listeners.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_tcp_server.h"
#include "tcp_peers.h"

namespace tcp_server_cases {

using tcppeer::OnWorker;
using tcppeer::Server;

bool Logged(int level, const std::string& text) {
  for (const auto& l : qlinktest::Captured())
    if (l.level == level && l.text == text) return true;
  return false;
}

int ConnectTo(unsigned short port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

class QlinkTcpServer : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    net::Framework::start(1);
  }
  void TearDown() override {
    latch_.release = true;
    for (int fd : fds_) ::close(fd);
    tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }
  std::vector<int> fds_;
  tcppeer::Latch latch_;
};

TEST_F(QlinkTcpServer, NullHandlerIsRefused) {
  EXPECT_FALSE(net::TcpServer::create(4321, nullptr, 0));
  EXPECT_TRUE(Logged(nub::LOG_ERROR, "no handler, listen port: 4321 failed"));
}

TEST_F(QlinkTcpServer, SecondListenOnABoundPortFails) {
  nub::RcVar<Server> first(new Server());
  const unsigned short port = tcppeer::Listen(first.get());
  ASSERT_NE(port, 0);
  nub::RcVar<Server> second(new Server());
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(net::TcpServer::create(port, second.get(), 0));
  // Runs after the listen task on the same worker.
  ASSERT_TRUE(OnWorker(port, [] {}));
  const std::string out = ::testing::internal::GetCapturedStdout();
  if (out.find("bind at " + std::to_string(port)) != std::string::npos) {
    EXPECT_EQ(out, "task name: TcpServer::listen happen error: bind at " + std::to_string(port));
    EXPECT_TRUE(second->errorList().empty()) << "the handler hears nothing of a failed bind";
  } else {
    EXPECT_EQ(second->errorList(), std::vector<std::string>{"1 repeat bind"}) << out;
  }
  EXPECT_EQ(second->port.load(), 0) << "the second server listened";
  // The first one still accepts.
  const int fd = ConnectTo(port);
  ASSERT_GE(fd, 0);
  fds_.push_back(fd);
  EXPECT_TRUE(first->recorder()->WaitConnected());
}

TEST_F(QlinkTcpServer, PortAlreadyInTheTableIsARepeatBind) {
  // Port 0 binds anew each time, so only the table check refuses it.
  nub::RcVar<Server> first(new Server());
  ASSERT_NE(tcppeer::Listen(first.get()), 0);
  nub::RcVar<Server> second(new Server());
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(net::TcpServer::create(0, second.get(), 0));
  ASSERT_TRUE(OnWorker(0, [] {}));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "port: 0 is exist, bind failed\n");
  EXPECT_EQ(second->errorList(), std::vector<std::string>{"1 repeat bind"});
  EXPECT_EQ(second->port.load(), 0);
  EXPECT_EQ(net::TcpServer::instance()->size(), 1u);
}

TEST_F(QlinkTcpServer, ClientsConnectingAtOnceAreAllAcceptedInOneRound) {
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  ASSERT_TRUE(tcppeer::HoldWorker(0, &latch_));
  for (int i = 0; i < 20; ++i) {
    const int fd = ConnectTo(port);  // completes in the kernel's queue
    ASSERT_GE(fd, 0);
    fds_.push_back(fd);
  }
  latch_.release = true;
  tcppeer::Recorder* accepted = server->recorder();
  ASSERT_TRUE(accepted->WaitConnected(20));
  ASSERT_TRUE(OnWorker(0, [] {}));
  const std::vector<uint64_t> rounds = server->roundList();
  ASSERT_EQ(rounds.size(), 20u) << "the client handler is asked once per connection";
  for (uint64_t r : rounds) EXPECT_EQ(r, rounds.front()) << "accepted in another readiness event";
  EXPECT_EQ(accepted->connected().size(), 20u);
}

// Up to size bytes that arrive on fd within the deadline.
std::string RecvUpTo(int fd, size_t size) {
  std::string got;
  char buf[256];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 * testsupport::SlowBuildFactor());
  while (got.size() < size && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) != 1) continue;
    const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, size - got.size()), 0);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

TEST_F(QlinkTcpServer, ThreeHundredConnectionsOnOneWorkerAreAllServed) {
  const int kClients = 300;
  ASSERT_TRUE(tcppeer::AllowDescriptors(2 * kClients + 128)) << "descriptor limit too low";
  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  tcppeer::Recorder* accepted = server->recorder();
  for (int i = 0; i < kClients; ++i) {
    const int fd = ConnectTo(port);
    ASSERT_GE(fd, 0) << i;
    fds_.push_back(fd);
  }
  // The one worker holds the wake-up pipe, the listener and 300 connections.
  ASSERT_TRUE(accepted->WaitConnected(kClients));
  for (int i = 0; i < kClients; ++i) {
    const std::string text = "client " + std::to_string(i) + ";";
    ASSERT_EQ(::send(fds_[i], text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
  }
  // Every connection's bytes reached the handler before any echo is read.
  size_t total = 0;
  for (int i = 0; i < kClients; ++i) total += ("client " + std::to_string(i) + ";").size();
  ASSERT_TRUE(testsupport::WaitFor([&] { return accepted->receivedSize() >= total; }, std::chrono::seconds(30)))
      << accepted->receivedSize() << " of " << total << " bytes arrived";
  int echoed = 0;
  for (int i = 0; i < kClients; ++i) {
    const std::string text = "client " + std::to_string(i) + ";";
    const std::string got = RecvUpTo(fds_[i], text.size());
    EXPECT_EQ(got, text) << i;
    echoed += got == text ? 1 : 0;
  }
  EXPECT_EQ(echoed, kClients);
  // The listener still takes connections and the worker still runs tasks.
  const int late = ConnectTo(port);
  ASSERT_GE(late, 0);
  fds_.push_back(late);
  ASSERT_TRUE(accepted->WaitConnected(kClients + 1));
  ASSERT_EQ(::send(late, "late", 4, MSG_NOSIGNAL), 4);
  EXPECT_EQ(RecvUpTo(late, 4), "late");
  int ran = 0;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(OnWorker(0, [&ran] { ++ran; }));
  EXPECT_EQ(ran, 10);
  EXPECT_TRUE(accepted->closes().empty());
}

TEST_F(QlinkTcpServer, DestroyClosesTheListenerOrLogsAnUnknownPort) {
  ASSERT_TRUE(net::TcpServer::destory(4999));
  ASSERT_TRUE(OnWorker(4999, [] {}));
  EXPECT_TRUE(Logged(nub::LOG_INFO, "not find port: 4999"));

  nub::RcVar<Server> server(new Server());
  const unsigned short port = tcppeer::Listen(server.get());
  ASSERT_NE(port, 0);
  const int fd = ConnectTo(port);
  ASSERT_GE(fd, 0);
  fds_.push_back(fd);
  ASSERT_TRUE(server->recorder()->WaitConnected());
  ASSERT_TRUE(net::Framework::deleteTcpServer(0));
  ASSERT_TRUE(OnWorker(0, [] {}));
  EXPECT_EQ(server->closed.load(), 1);
  EXPECT_TRUE(Logged(nub::LOG_INFO, "close listen port: 0"));
  EXPECT_EQ(net::TcpServer::instance()->size(), 0u);
  EXPECT_LT(ConnectTo(port), 0) << "the port still listens";
  // The connection accepted before stays open: it still echoes.
  ASSERT_EQ(::send(fd, "hi", 2, MSG_NOSIGNAL), 2);
  char buf[2] = {};
  EXPECT_EQ(::recv(fd, buf, 2, MSG_WAITALL), 2);
  EXPECT_EQ(std::string(buf, 2), "hi");
}

}  // namespace tcp_server_cases
