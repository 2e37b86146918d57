#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio/error.hpp>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "file_transfer/common/tcp_line.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace transfer {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// A plain listening socket on 127.0.0.1 that accepts one connection.
class Peer {
 public:
  Peer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::listen(listen_fd_, 4);
    socklen_t len = sizeof(addr);
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~Peer() {
    Close();
    if (listen_fd_ >= 0) ::close(listen_fd_);
  }
  uint16_t Port() const { return port_; }
  bool Accept() {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return false;
    fd_ = ::accept(listen_fd_, nullptr, nullptr);
    return fd_ >= 0;
  }
  std::string ReadExactly(size_t n) {
    std::string out;
    while (out.size() < n) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10000) != 1) break;
      char buf[4096];
      const ssize_t got = ::read(fd_, buf, std::min(sizeof(buf), n - out.size()));
      if (got <= 0) break;
      out.append(buf, static_cast<size_t>(got));
    }
    return out;
  }
  void Write(const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
      const ssize_t n = ::write(fd_, data.data() + off, data.size() - off);
      if (n <= 0) break;
      off += static_cast<size_t>(n);
    }
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int listen_fd_ = -1;
  int fd_ = -1;
  uint16_t port_ = 0;
};

// What completions saw; filled on the Io thread, read by the test.
struct Events {
  std::mutex mutex;
  std::vector<std::string> items;
  std::vector<std::error_code> errors;
  std::vector<uint8_t> types;
  std::vector<std::string> data;
  void Add(std::string item, std::error_code ec = {}, uint8_t type = 0, std::string bytes = {}) {
    std::lock_guard<std::mutex> lock(mutex);
    items.push_back(std::move(item));
    errors.push_back(ec);
    types.push_back(type);
    data.push_back(std::move(bytes));
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex);
    return items.size();
  }
  bool WaitSize(size_t n) {
    return testsupport::WaitFor([&] { return Size() >= n; });
  }
};

std::shared_ptr<Bytes> Block(const std::string& text) { return std::make_shared<Bytes>(text.begin(), text.end()); }

class TcpLineTest : public ::testing::Test {
 protected:
  using ILineSendCallback = v1::ILine::SendCallback;
  ~TcpLineTest() override { OnIo([&] { line_.reset(); }); }

  void OnIo(std::function<void()> task) { executor_.Io("test", std::move(task)); }

  void Create(uint16_t port, std::shared_ptr<RecvState> state = nullptr) {
    OnIo([&] { line_ = CreateClientTcpLine("127.0.0.1", port, std::move(state)); });
    ASSERT_TRUE(line_);
  }

  ILineSendCallback SendTo(const std::string& name) {
    return [this, name](const std::error_code& ec) { events_.Add(name, ec); };
  }
  v1::ILine::ReceiveHandler RecvTo(const std::string& name) {
    return [this, name](const std::error_code& ec, uint8_t type, const Bytes& bytes) {
      events_.Add(name, ec, type, std::string(bytes.begin(), bytes.end()));
      return true;
    };
  }

  v1::Executor executor_{"FtLineTest"};
  std::unique_ptr<v1::ILine> line_;
  Events events_;
};

TEST_F(TcpLineTest, OperationsBeforeConnectRunAfterItInOrder) {
  Peer peer;
  OnIo([&] {
    line_ = CreateClientTcpLine("127.0.0.1", peer.Port(), nullptr);
    line_->Send(false, Block("a"), SendTo("send a"));
    line_->Send(true, Block("b"), SendTo("send b"));
    line_->Receive(RecvTo("recv"));
  });
  ASSERT_TRUE(peer.Accept());
  EXPECT_EQ(peer.ReadExactly(2), "ab");
  peer.Write("reply");
  ASSERT_TRUE(events_.WaitSize(3));
  std::lock_guard<std::mutex> lock(events_.mutex);
  EXPECT_EQ(events_.items, (std::vector<std::string>{"send a", "send b", "recv"}));
  EXPECT_FALSE(events_.errors[0]);
  EXPECT_FALSE(events_.errors[2]);
  EXPECT_EQ(events_.types[2], 0);
  EXPECT_EQ(events_.data[2], "reply");
}

TEST_F(TcpLineTest, OneReceiveIsOneBoundedReadAndNoReadStartsByItself) {
  Peer peer;
  Create(peer.Port());
  ASSERT_TRUE(peer.Accept());
  const std::string big(100000, 'z');
  peer.Write(big);

  std::atomic<size_t> total{0};
  std::atomic<int> reads{0};
  std::atomic<size_t> largest{0};
  std::function<bool(const std::error_code&, uint8_t, const Bytes&)> handler;
  handler = [&](const std::error_code& ec, uint8_t, const Bytes& bytes) {
    ++reads;
    total += bytes.size();
    largest = std::max<size_t>(largest, bytes.size());
    return true;
  };
  OnIo([&] { line_->Receive(handler); });
  ASSERT_TRUE(testsupport::WaitFor([&] { return reads == 1; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(reads, 1);  // the line does not read again unless asked
  while (total < big.size() && reads < 100) {
    const int before = reads;
    OnIo([&] { line_->Receive(handler); });
    ASSERT_TRUE(testsupport::WaitFor([&] { return reads == before + 1; }));
  }
  EXPECT_EQ(total, big.size());
  EXPECT_GE(reads, 2);
  EXPECT_LE(largest, TcpLine::kBufferSize);
}

TEST_F(TcpLineTest, ConnectRefusedFailsQueuedAndLaterOperations) {
  Create(testsupport::ClosedPort());
  OnIo([&] {
    line_->Send(false, Block("x"), SendTo("send"));
    line_->Receive(RecvTo("recv"));
  });
  ASSERT_TRUE(events_.WaitSize(2));
  OnIo([&] {
    line_->Send(false, Block("y"), SendTo("later send"));
    line_->Receive(RecvTo("later recv"));
  });
  ASSERT_TRUE(events_.WaitSize(4));
  std::lock_guard<std::mutex> lock(events_.mutex);
  EXPECT_EQ(events_.items, (std::vector<std::string>{"send", "recv", "later send", "later recv"}));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(events_.errors[i], std::error_code(asio::error::connection_refused)) << i;
    EXPECT_EQ(events_.types[i], 0);
    EXPECT_EQ(events_.data[i], "");
  }
}

TEST_F(TcpLineTest, PeerCloseEndsThePendingReceiveWithEndOfFile) {
  Peer peer;
  Create(peer.Port());
  ASSERT_TRUE(peer.Accept());
  OnIo([&] { line_->Receive(RecvTo("recv")); });
  peer.Close();
  ASSERT_TRUE(events_.WaitSize(1));
  std::lock_guard<std::mutex> lock(events_.mutex);
  EXPECT_EQ(events_.errors[0], std::error_code(asio::error::eof));
  EXPECT_EQ(events_.data[0], "");
  EXPECT_EQ(testsupport::GrepOwnLog("when AsyncReceiveSome: ").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Error(" + std::to_string(asio::error::eof) + ") when AsyncReceiveSome").size(),
            1u);
}

TEST_F(TcpLineTest, DestroyedWhileConnectingCallsNothing) {
  testsupport::FullListener listener;
  bool connected_called = false;
  // Held past the line, so only the line's own guard keeps the aborted
  // connect from reaching it.
  std::shared_ptr<v1::ITcpConnector> connector;
  OnIo([&] {
    connector = std::shared_ptr<v1::ITcpConnector>(v1::CreateTcpConnector(v1::Executor::GetIoContext()));
    line_ = std::make_unique<TcpLine>(connector, "127.0.0.1", listener.Port(),
                                      [&](bool) { connected_called = true; }, nullptr);
    line_->Send(false, Block("x"), SendTo("send"));
    line_->Receive(RecvTo("recv"));
    line_.reset();
  });
  std::this_thread::sleep_for(200ms);
  OnIo([] {});  // drain what the Io unit had queued
  EXPECT_EQ(events_.Size(), 0u);
  EXPECT_FALSE(connected_called);
  OnIo([&] { connector.reset(); });
}

TEST_F(TcpLineTest, DestroyedWhileReadingCallsNothing) {
  Peer peer;
  Create(peer.Port());
  ASSERT_TRUE(peer.Accept());
  OnIo([&] {
    line_->Receive(RecvTo("recv"));
    line_.reset();
  });
  peer.Write("late");
  std::this_thread::sleep_for(200ms);
  OnIo([] {});
  EXPECT_EQ(events_.Size(), 0u);
}

TEST_F(TcpLineTest, ReceiveGateParksTheLatestReadUntilOpened) {
  Peer peer;
  auto state = std::make_shared<RecvState>();
  Create(peer.Port(), state);
  ASSERT_TRUE(peer.Accept());
  OnIo([&] {
    state->SetRecving(false);
    line_->Receive(RecvTo("first"));
  });
  peer.Write("xyz");
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(events_.Size(), 0u);
  OnIo([&] { line_->Receive(RecvTo("second")); });
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(events_.Size(), 0u);
  OnIo([&] { state->SetRecving(true); });
  ASSERT_TRUE(events_.WaitSize(1));
  OnIo([&] { state->SetRecving(true); });  // nothing left parked
  std::this_thread::sleep_for(100ms);
  std::lock_guard<std::mutex> lock(events_.mutex);
  EXPECT_EQ(events_.items, std::vector<std::string>{"second"});
  EXPECT_EQ(events_.data[0], "xyz");
}

TEST_F(TcpLineTest, ScoreShadowAndEndpoints) {
  Peer peer;
  Create(peer.Port());
  ASSERT_TRUE(peer.Accept());
  OnIo([&] {
    EXPECT_EQ(line_->Score(v1::Requirement{true, 0, -1}), 90);
    EXPECT_EQ(line_->Score(v1::Requirement{false, 0, -1}), 60);
  });
  v1::ILine::Endpoint remote;
  ASSERT_TRUE(testsupport::WaitFor([&] {
    OnIo([&] { remote = line_->GetRemoteEndpoint(); });
    return remote.second != 0;
  }));
  EXPECT_EQ(remote, v1::ILine::Endpoint("127.0.0.1", peer.Port()));

  std::unique_ptr<v1::ILine> shadow;
  OnIo([&] {
    shadow = line_->Shadow();
    EXPECT_EQ(shadow->GetLocalEndpoint(), v1::ILine::Endpoint("", 0));
    EXPECT_EQ(shadow->GetRemoteEndpoint(), v1::ILine::Endpoint("", 0));
    shadow->Send(false, Block("x"), SendTo("send"));
    shadow->Receive(RecvTo("recv"));
  });
  std::this_thread::sleep_for(50ms);
  OnIo([&] { shadow.reset(); });
  EXPECT_EQ(events_.Size(), 0u);
}

}  // namespace
}  // namespace transfer
}  // namespace vexa

namespace vexa {
namespace transfer {
namespace {

TEST(TcpLineFactoryTest, OffAnExecutorThreadGivesNoLine) {
  EXPECT_EQ(CreateClientTcpLine("127.0.0.1", 1, nullptr), nullptr);
}

}  // namespace
}  // namespace transfer
}  // namespace vexa
