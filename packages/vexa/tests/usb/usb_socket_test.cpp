// The USB connector, acceptor, TCP and UDP sockets and the factory's type 1
// against the scripted dongle, which runs the socket calls on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "../socket/socket_test_util.h"
#include "posix_api/usb_dkvx_api.h"
#include "socket_dongle.h"
#include "test_dongle.h"
#include "usb_interface/mediator.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/socket/asio/asio_tcp_connector.h"
#include "vexa/network/socket/usb/usb_error.h"
#include "vexa/network/socket/usb/usb_tcp_connector.h"
#include "vexa/network/socket/usb/usb_tcp_socket.h"
#include "vexa/network/socket/usb/usb_udp_socket.h"

#include "../config_test_peer.h"

namespace {

const bool kBackends = [] {
  setenv("PLATFORM_USE_SIMULATED_HID", "1", 1);
  setenv("PLATFORM_USE_RECORDING_POINTER", "1", 1);
  return true;
}();

using socket_test::LogMark;
using socket_test::Records;
using socket_test::WaitFor;
using testpeer::SocketDongle;
using testpeer::TestDongle;
using Bytes = std::vector<uint8_t>;
using Step = SocketDongle::Step;
using vexa::v1::ConfigTestPeer;

constexpr uint16_t kLow = 24600;
constexpr uint16_t kHigh = 24659;

Step Result(int32_t r) { return Step{Step::kResult, r, {}}; }
Step Raw(Bytes b) { return Step{Step::kRaw, 0, std::move(b)}; }
Step Kind(Step::Kind k) { return Step{k, 0, {}}; }

Bytes Pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 13 + 7);
  return b;
}

std::error_code Sys(int v) { return std::error_code(v, asio::error::get_system_category()); }

// A TCP echo server on 127.0.0.1; CloseAll ends every connection.
class EchoServer {
 public:
  EchoServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    ::listen(listener_, 16);
    socklen_t len = sizeof(a);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Accept(); });
  }
  ~EchoServer() {
    stop_ = true;
    thread_.join();
    CloseAll();
    ::close(listener_);
  }
  uint16_t port() const { return port_; }
  // Connections taken off the backlog so far; CloseAll ends only those.
  size_t Accepted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fds_.size();
  }
  void CloseAll() {
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
      workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
  }

 private:
  void Accept() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      fds_.push_back(fd);
      workers_.emplace_back([fd] {
        char buf[65536];
        while (true) {
          ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
          if (n <= 0) break;
          ssize_t off = 0;
          while (off < n) {
            ssize_t w = ::send(fd, buf + off, size_t(n - off), MSG_NOSIGNAL);
            if (w <= 0) break;
            off += w;
          }
        }
        ::close(fd);
      });
    }
  }
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<int> fds_;
  std::vector<std::thread> workers_;
  std::thread thread_;
};

// A plain UDP socket bound to ip:port (0: any port).
class UdpPeer {
 public:
  UdpPeer(const char* ip, uint16_t port = 0) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip, &a.sin_addr);
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    socklen_t len = sizeof(a);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~UdpPeer() { ::close(fd_); }
  bool ok() const { return ok_; }
  uint16_t port() const { return port_; }
  void SendTo(const std::string& text, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd_, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  }
  // One datagram within limit_ms, or "" with port 0.
  std::string Receive(uint16_t* from_port = nullptr, int limit_ms = 5000) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, limit_ms) <= 0) return "";
    char buf[65536];
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    ssize_t n = ::recvfrom(fd_, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&a), &len);
    if (from_port) *from_port = ntohs(a.sin_port);
    return n < 0 ? "" : std::string(buf, size_t(n));
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
  uint16_t port_ = 0;
};

class UsbSockets : public ::testing::Test {
 protected:
  void SetUp() override {
    usb::Mediator::GetInstance();
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({kLow, kHigh}));
    dongle_ = std::make_unique<TestDongle>(0x0F01);
    dongle_->Plug();
    sd_ = std::make_unique<SocketDongle>(*dongle_);
    dkvx::SetWaitLimits({300, 300, 300});
    guard_ = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(io_.get_executor());
    io_thread_ = std::thread([this] { io_.run(); });
    io_id_ = io_thread_.get_id();
  }
  void TearDown() override {
    guard_.reset();
    io_.stop();
    io_thread_.join();
    sd_.reset();
    dongle_->WaitIdle();
    dongle_.reset();
    ConfigTestPeer::SetSocketType(0);
  }
  // Runs f on the io thread and waits.
  void OnIo(const std::function<void()>& f) {
    std::promise<void> done;
    asio::post(io_, [&] {
      f();
      done.set_value();
    });
    done.get_future().wait();
  }
  bool OnIoThread() const { return std::this_thread::get_id() == io_id_; }

  // A connected USB TCP socket to the echo server.
  std::unique_ptr<vexa::v1::ITcpSocket> ConnectTo(uint16_t port) {
    vexa::UsbTcpConnector connector(io_);
    std::error_code ec;
    auto s = connector.Connect("127.0.0.1", port, ec);
    EXPECT_FALSE(ec);
    return s;
  }
  // A TCP socket on a descriptor the dongle does not run (scripted answers only).
  std::unique_ptr<vexa::UsbTcpSocket> Scripted() {
    sd_->Script(1, {Result(3)});
    EXPECT_EQ(UsbSocket(2, 1, 0), 3);
    return vexa::UsbTcpSocket::Create(io_, 3);
  }
  // Every code-5 request's data length, in order.
  std::vector<int32_t> SendLengths() {
    std::vector<int32_t> out;
    for (const auto& r : sd_->Requests(5)) out.push_back(r.a);
    return out;
  }
  std::vector<uint16_t> Codes() {
    std::vector<uint16_t> out;
    for (const auto& r : dongle_->requests()) out.push_back(uint16_t(r.data[2] | r.data[3] << 8));
    return out;
  }

  asio::io_context io_;
  std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
  std::thread io_thread_;
  std::thread::id io_id_;
  std::unique_ptr<TestDongle> dongle_;
  std::unique_ptr<SocketDongle> sd_;
};

TEST(UsbError, ConvertToStdError) {
  struct Case {
    int result;
    int value;
  };
  for (const auto& c : {Case{1, 0}, Case{0, 0}, Case{-1, ECANCELED}, Case{-6001, -6001}, Case{-6007, -6007}}) {
    SCOPED_TRACE(c.result);
    std::error_code ec = vexa::ConvertToStdError(c.result);
    EXPECT_EQ(ec.value(), c.value);
    EXPECT_EQ(ec.category(), asio::error::get_system_category());
  }
  EXPECT_EQ(ECANCELED, 125);
}

// ---- connector and acceptor -------------------------------------------------

TEST_F(UsbSockets, AsyncConnectHandsBackASocketOnTheIoThread) {
  EchoServer echo;
  LogMark mark;
  vexa::UsbTcpConnector connector(io_);
  struct Got {
    bool socket;
    std::error_code ec;
    bool on_io;
  };
  Records<Got> got;
  std::unique_ptr<vexa::v1::ITcpSocket> socket;
  connector.AsyncConnect("127.0.0.1", echo.port(), [&](std::unique_ptr<vexa::v1::ITcpSocket> s, const std::error_code& ec) {
    got.Add({s != nullptr, ec, OnIoThread()});
    socket = std::move(s);
  });
  ASSERT_TRUE(got.WaitSize(1));
  EXPECT_TRUE(got.Get()[0].socket);
  EXPECT_FALSE(got.Get()[0].ec);
  EXPECT_TRUE(got.Get()[0].on_io);
  EXPECT_EQ(mark.Count("Create usb socket: "), 1u);
  EXPECT_EQ(mark.Count("Begin connect"), 1u);
  EXPECT_EQ(mark.Count("connect return 0"), 1u);
  EXPECT_EQ(connector.GetRemoteEndpoint(), vexa::v1::ITcpConnector::Endpoint("", 0));
  OnIo([&] { socket.reset(); });
}

TEST_F(UsbSockets, ConnectorRefusesNonIpv4Addresses) {
  vexa::UsbTcpConnector connector(io_);
  for (const char* ip : {"::1", "localhost"}) {
    SCOPED_TRACE(ip);
    LogMark mark;
    Records<socket_test::Outcome> got;
    size_t closes = sd_->Count(4);
    connector.AsyncConnect(ip, 80, [&](std::unique_ptr<vexa::v1::ITcpSocket> s, const std::error_code& ec) {
      got.Add({s != nullptr, ec});
    });
    ASSERT_TRUE(got.WaitSize(1));
    EXPECT_FALSE(got.Get()[0].has_socket);
    EXPECT_EQ(got.Get()[0].ec, Sys(EINVAL));
    EXPECT_EQ(got.Get()[0].ec.value(), 22);
    EXPECT_EQ(mark.Count(std::string("Invalid ip: ") + ip), 1u);
    EXPECT_EQ(sd_->Count(4), closes + 1);  // the socket made is closed
    EXPECT_EQ(sd_->Count(3), 0u);
  }
}

TEST_F(UsbSockets, CancelEndsAHeldConnect) {
  sd_->Script(3, {Kind(Step::kHold)});
  dkvx::SetWaitLimits({5000, 5000, 5000});
  vexa::UsbTcpConnector connector(io_);
  Records<socket_test::Outcome> got;
  connector.AsyncConnect("127.0.0.1", 9, [&](std::unique_ptr<vexa::v1::ITcpSocket> s, const std::error_code& ec) {
    got.Add({s != nullptr, ec});
  });
  ASSERT_TRUE(WaitFor([&] { return sd_->Count(3) == 1; }));
  EXPECT_FALSE(got.WaitSize(1, std::chrono::milliseconds(100)));
  connector.Cancel();
  ASSERT_TRUE(got.WaitSize(1, std::chrono::seconds(2)));
  EXPECT_FALSE(got.Get()[0].has_socket);
  EXPECT_EQ(got.Get()[0].ec, Sys(-6007));
}

TEST_F(UsbSockets, NoDongleSocketIsAFailure) {
  LogMark mark;
  sd_->Script(1, {Result(-1), Result(-1), Result(-1)});
  vexa::UsbTcpConnector connector(io_);
  Records<socket_test::Outcome> got;
  connector.AsyncConnect("127.0.0.1", 9, [&](std::unique_ptr<vexa::v1::ITcpSocket> s, const std::error_code& ec) {
    got.Add({s != nullptr, ec});
  });
  ASSERT_TRUE(got.WaitSize(1));
  EXPECT_FALSE(got.Get()[0].has_socket);
  EXPECT_EQ(got.Get()[0].ec, Sys(-6501));
  EXPECT_EQ(sd_->Count(1), 3u);
  EXPECT_EQ(mark.Count("Fail to create socket: -6501"), 1u);
  // A dongle answering 0 three times: EBADF.
  sd_->Script(1, {Result(0), Result(0), Result(0)});
  std::error_code ec;
  EXPECT_EQ(connector.Connect("127.0.0.1", 9, ec), nullptr);
  EXPECT_EQ(ec, Sys(9));
}

TEST_F(UsbSockets, IdleConnectorEndsQuietly) {
  LogMark mark;
  { vexa::UsbTcpConnector connector(io_); }
  EXPECT_EQ(mark.Count(" end"), 1u);
  EXPECT_EQ(mark.Count("~UsbTcpConnector"), 2u);
  EXPECT_TRUE(dongle_->requests().empty());
}

TEST_F(UsbSockets, AcceptorIsInert) {
  vexa::UsbTcpAcceptor acceptor;
  EXPECT_FALSE(acceptor.Listen("127.0.0.1", 1234));
  EXPECT_EQ(acceptor.GetLocalEndpoint(), vexa::v1::ITcpAcceptor::Endpoint("", 0));
  EXPECT_EQ(acceptor.GetRemoteEndpoint(), vexa::v1::ITcpAcceptor::Endpoint("", 0));
  std::error_code ec = Sys(77);
  EXPECT_EQ(acceptor.Accept(ec), nullptr);
  EXPECT_EQ(ec, Sys(77));
  std::atomic<int> calls{0};
  acceptor.AsyncAccept([&](std::unique_ptr<vexa::v1::ITcpSocket>, const std::error_code&) { ++calls; });
  acceptor.Cancel();
  OnIo([] {});
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(dongle_->requests().empty());
}

// ---- TCP socket -------------------------------------------------------------

TEST_F(UsbSockets, MebibyteEchoesWhole) {
  EchoServer echo;
  sd_->SetRecvCap(1000);
  auto socket = ConnectTo(echo.port());
  ASSERT_TRUE(socket);
  const Bytes sent = Pattern(1 << 20);
  Records<std::error_code> sends;
  Bytes back;
  std::atomic<bool> done{false};
  std::atomic<bool> off_io{false};
  size_t biggest = 0;
  std::function<void()> read_more;
  auto buffer = std::make_shared<Bytes>(4096);
  read_more = [&] {
    socket->AsyncReceiveSome(buffer, [&](const std::error_code& ec, size_t n) {
      if (!OnIoThread()) off_io = true;
      ASSERT_FALSE(ec);
      biggest = std::max(biggest, n);
      back.insert(back.end(), buffer->begin(), buffer->begin() + long(n));
      if (back.size() >= sent.size()) {
        done = true;
        return;
      }
      read_more();
    });
  };
  OnIo([&] {
    socket->AsyncSend(std::make_shared<Bytes>(sent), [&](const std::error_code& ec) { sends.Add(ec); });
    read_more();
  });
  ASSERT_TRUE(sends.WaitSize(1, std::chrono::seconds(30)));
  EXPECT_FALSE(sends.Get()[0]);
  ASSERT_TRUE(WaitFor([&] { return done.load(); }, std::chrono::seconds(60)));
  EXPECT_EQ(back, sent);
  EXPECT_LE(biggest, 1000u);
  EXPECT_FALSE(off_io);
  OnIo([&] { socket.reset(); });
}

TEST_F(UsbSockets, TwoSocketsAtOnce) {
  EchoServer echo;
  auto a = ConnectTo(echo.port());
  auto b = ConnectTo(echo.port());
  ASSERT_TRUE(a && b);
  Records<std::string> got;
  auto run = [&](vexa::v1::ITcpSocket* s, const Bytes& data) {
    auto in = std::make_shared<Bytes>(data.size());
    s->AsyncSend(std::make_shared<Bytes>(data), [](const std::error_code&) {});
    s->AsyncReceive(in, data.size(), [&got, in, data](const std::error_code& ec, size_t n) {
      got.Add(!ec && n == data.size() && *in == data ? "ok" : "bad");
    });
  };
  OnIo([&] {
    run(a.get(), Pattern(50000));
    run(b.get(), Bytes(30000, 9));
  });
  ASSERT_TRUE(got.WaitSize(2, std::chrono::seconds(30)));
  EXPECT_EQ(got.Get(), (std::vector<std::string>{"ok", "ok"}));
  OnIo([&] {
    a.reset();
    b.reset();
  });
}

TEST_F(UsbSockets, ExactReceiveCollectsPieces) {
  auto socket = Scripted();
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->GetLocalEndpoint(), vexa::v1::ITcpSocket::Endpoint("", 3));
  EXPECT_EQ(vexa::UsbTcpSocket::Create(io_, 0), nullptr);
  const Bytes data = Pattern(100);
  sd_->Script(6, {Raw(SocketDongle::ResultAnswer(60, Bytes(data.begin(), data.begin() + 60))),
                  Raw(SocketDongle::ResultAnswer(40, Bytes(data.begin() + 60, data.end())))});
  struct Got {
    std::error_code ec;
    size_t n;
    bool on_io;
  };
  Records<Got> got;
  auto buffer = std::make_shared<Bytes>(100);
  socket->AsyncReceive(buffer, 100, [&](const std::error_code& ec, size_t n) { got.Add({ec, n, OnIoThread()}); });
  ASSERT_TRUE(got.WaitSize(1));
  EXPECT_FALSE(got.Get()[0].ec);
  EXPECT_EQ(got.Get()[0].n, 100u);
  EXPECT_TRUE(got.Get()[0].on_io);
  EXPECT_EQ(*buffer, data);
  EXPECT_EQ(sd_->Count(6), 2u);
  EXPECT_EQ(sd_->Requests(6)[1].a, 40);
  // n = 0: success and 0 without a request.
  socket->AsyncReceive(buffer, 0, [&](const std::error_code& ec, size_t n) { got.Add({ec, n, OnIoThread()}); });
  ASSERT_TRUE(got.WaitSize(2));
  EXPECT_FALSE(got.Get()[1].ec);
  EXPECT_EQ(got.Get()[1].n, 0u);
  EXPECT_EQ(sd_->Count(6), 2u);
  EXPECT_FALSE(got.WaitSize(3, std::chrono::milliseconds(50)));
  OnIo([&] { socket.reset(); });
}

TEST_F(UsbSockets, PeerCloseAndCancel) {
  EchoServer echo;
  auto socket = ConnectTo(echo.port());
  ASSERT_TRUE(socket);
  struct Got {
    std::error_code ec;
    size_t n;
  };
  Records<Got> got;
  // A pending receive of some bytes when the server closes: end-of-file and 0.
  auto some = std::make_shared<Bytes>(64);
  socket->AsyncReceiveSome(some, [&](const std::error_code& ec, size_t n) { got.Add({ec, n}); });
  ASSERT_TRUE(WaitFor([&] { return sd_->WaitingReceives() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return echo.Accepted() == 1; }));
  echo.CloseAll();
  ASSERT_TRUE(got.WaitSize(1));
  EXPECT_EQ(got.Get()[0].ec, asio::error::eof);
  EXPECT_EQ(got.Get()[0].n, 0u);

  // AsyncReceive(100) holding 40 when the server closes: end-of-file and 40.
  EchoServer echo2;
  auto second = ConnectTo(echo2.port());
  ASSERT_TRUE(second);
  auto hundred = std::make_shared<Bytes>(100);
  second->AsyncReceive(hundred, 100, [&](const std::error_code& ec, size_t n) { got.Add({ec, n}); });
  second->Send(Pattern(40));
  ASSERT_TRUE(WaitFor([&] { return sd_->Count(6) >= 3 && sd_->WaitingReceives() == 1; }));
  echo2.CloseAll();
  ASSERT_TRUE(got.WaitSize(2));
  EXPECT_EQ(got.Get()[1].ec, asio::error::eof);
  EXPECT_EQ(got.Get()[1].n, 40u);
  EXPECT_EQ(Bytes(hundred->begin(), hundred->begin() + 40), Pattern(40));

  // Cancel during a receive: -6007 with the bytes collected.
  EchoServer echo3;
  auto third = ConnectTo(echo3.port());
  ASSERT_TRUE(third);
  auto more = std::make_shared<Bytes>(100);
  third->AsyncReceive(more, 100, [&](const std::error_code& ec, size_t n) { got.Add({ec, n}); });
  third->Send(Pattern(25));
  ASSERT_TRUE(WaitFor([&] { return sd_->Requests(6).size() >= 5 && sd_->WaitingReceives() == 1; }));
  third->Cancel();
  ASSERT_TRUE(got.WaitSize(3));
  EXPECT_EQ(got.Get()[2].ec, Sys(-6007));
  EXPECT_EQ(got.Get()[2].n, 25u);
  OnIo([&] {
    socket.reset();
    second.reset();
    third.reset();
  });
}

TEST_F(UsbSockets, WriterProbesAnUnansweredSend) {
  auto socket = Scripted();
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int32_t> lengths;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"no answer", {Kind(Step::kEmpty), Kind(Step::kEmpty), Kind(Step::kEmpty), Result(0)}, {5, 0, 0, 0},
       "send zero length packet"},
      {"dongle -6010", {Result(-6010), Result(0)}, {5, 0}, "send zero length packet"},
      {"dongle -6009", {Result(-6009), Result(5)}, {5, 5}, "dongle socket has been recovered"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sd_->Script(5, c.steps);
    size_t before = sd_->Count(5);
    LogMark mark;
    Records<std::error_code> done;
    auto start = std::chrono::steady_clock::now();
    socket->AsyncSend(std::make_shared<Bytes>(Pattern(5)), [&](const std::error_code& ec) { done.Add(ec); });
    ASSERT_TRUE(done.WaitSize(1));
    EXPECT_FALSE(done.Get()[0]);
    auto lengths = SendLengths();
    EXPECT_EQ(std::vector<int32_t>(lengths.begin() + long(before), lengths.end()), c.lengths);
    EXPECT_EQ(mark.Count(c.log), 1u);
    if (c.lengths.size() == 4) {
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    }
    // The synchronous send alike.
    sd_->Script(5, c.steps);
    before = sd_->Count(5);
    EXPECT_FALSE(socket->Send(Pattern(5)));
    lengths = SendLengths();
    EXPECT_EQ(std::vector<int32_t>(lengths.begin() + long(before), lengths.end()), c.lengths);
  }
  OnIo([&] { socket.reset(); });
}

TEST_F(UsbSockets, DestroyingEndsEndlessProbing) {
  auto socket = Scripted();
  sd_->SetDefault(5, Kind(Step::kEmpty));
  std::atomic<int> calls{0};
  socket->AsyncSend(std::make_shared<Bytes>(Pattern(5)), [&](const std::error_code&) { ++calls; });
  ASSERT_TRUE(WaitFor([&] { return sd_->Count(5) >= 4; }));
  auto start = std::chrono::steady_clock::now();
  sd_->Script(4, {Result(0)});
  socket.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  OnIo([] {});
  EXPECT_EQ(calls, 0);
}

TEST_F(UsbSockets, DestroyingCancelsAWaitingReceive) {
  EchoServer echo;
  auto socket = ConnectTo(echo.port());
  ASSERT_TRUE(socket);
  dkvx::SetWaitLimits({2000, 2000, 2000});
  std::atomic<int> calls{0};
  socket->AsyncReceiveSome(std::make_shared<Bytes>(16), [&](const std::error_code&, size_t) { ++calls; });
  ASSERT_TRUE(WaitFor([&] { return sd_->WaitingReceives() == 1; }));
  dongle_->ClearRecords();
  auto start = std::chrono::steady_clock::now();
  socket.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{0xF0, 4}));
  OnIo([] {});
  EXPECT_EQ(calls, 0);
}

// ---- UDP socket -------------------------------------------------------------

TEST_F(UsbSockets, UdpWithoutReaderStillSends) {
  UdpPeer peer("127.0.0.1");
  vexa::UsbUdpSocket udp(io_, 100);
  EXPECT_EQ(sd_->Requests(1)[0].c, 100);
  std::atomic<int> calls{0};
  udp.AsyncReceive(std::make_shared<Bytes>(64),
                   [&](const std::error_code&, size_t, const std::string&, uint16_t) { ++calls; });
  EXPECT_FALSE(udp.SendTo(Bytes{'h', 'i'}, "127.0.0.1", peer.port()));
  EXPECT_EQ(peer.Receive(), "hi");
  peer.SendTo("back", sd_->LocalPort(3));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  OnIo([] {});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sd_->Count(8), 0u);
  // Not an address: 22, nothing sent.
  size_t before = sd_->Count(7);
  EXPECT_EQ(udp.SendTo(Bytes{1}, "not-an-ip", 9), Sys(22));
  EXPECT_EQ(sd_->Count(7), before);
}

TEST_F(UsbSockets, UdpBindTriesTheRange) {
  // Usable ports of the range start four above its low end.
  const uint16_t first = kLow + 4;
  {
    LogMark mark;
    sd_->RefuseBindPorts({first, uint16_t(first + 1)});
    vexa::UsbUdpSocket udp(io_, 0);
    EXPECT_FALSE(udp.Bind("1.2.3.4", 0));
    auto binds = sd_->Requests(2);
    ASSERT_EQ(binds.size(), 3u);
    EXPECT_EQ(binds[0].port, first);
    EXPECT_EQ(binds[1].port, first + 1);
    EXPECT_EQ(binds[2].port, first + 2);
    EXPECT_EQ(mark.Count("Fail to bind "), 2u);
    EXPECT_EQ(mark.Count("Fail to bind " + std::to_string(first) + ", error code: -6501"), 1u);
    EXPECT_EQ(mark.Count("Succeed to bind remote_port " + std::to_string(first + 2)), 1u);
    EXPECT_EQ(udp.GetLocalEndpoint(), vexa::v1::IUdpSocket::Endpoint("", first + 2));
    // All refused: the last error.
    sd_->RefuseBindPorts({9999});
    EXPECT_EQ(udp.Bind("", 9999), Sys(-6501));
  }
  // Range (0, 0): port 0 once.
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  size_t before = sd_->Count(2);
  vexa::UsbUdpSocket udp(io_, 0);
  EXPECT_FALSE(udp.Bind("", 0));
  ASSERT_EQ(sd_->Count(2), before + 1);
  EXPECT_EQ(sd_->Requests(2).back().port, 0);
  EXPECT_NE(udp.GetLocalEndpoint().second, 0);
}

TEST_F(UsbSockets, UdpAfterFailedOpens) {
  LogMark mark;
  sd_->Script(1, {Result(-1), Result(-1), Result(-1)});
  vexa::UsbUdpSocket udp(io_, 0);
  EXPECT_EQ(mark.Count("Fail to create socket: -6501"), 1u);
  EXPECT_EQ(udp.Bind("", 0), Sys(9));
  EXPECT_EQ(udp.SendTo(Bytes{1}, "127.0.0.1", 9), Sys(9));
  Records<std::error_code> got;
  udp.AsyncReceive(std::make_shared<Bytes>(8),
                   [&](const std::error_code& ec, size_t, const std::string&, uint16_t) { got.Add(ec); });
  ASSERT_TRUE(got.WaitSize(1));
  EXPECT_EQ(got.Get()[0], Sys(9));
  EXPECT_EQ(sd_->Count(1), 3u);
  EXPECT_EQ(dongle_->requests().size(), 3u);
}

TEST_F(UsbSockets, UdpReceiveFiltersOtherAddresses) {
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  auto udp = std::make_unique<vexa::UsbUdpSocket>(io_, 0);
  ASSERT_FALSE(udp->Bind("", 0));
  const uint16_t local = udp->GetLocalEndpoint().second;
  struct Got {
    std::string text;
    std::string address;
    uint16_t port;
  };
  Records<Got> got;
  auto buffer = std::make_shared<Bytes>(256);
  std::function<void()> arm = [&] {
    udp->AsyncReceive(buffer, [&](const std::error_code& ec, size_t n, const std::string& a, uint16_t p) {
      if (ec) return;
      got.Add({std::string(buffer->begin(), buffer->begin() + long(n)), a, p});
      arm();
    });
  };
  // Connected to 127.0.0.5:P: other addresses are dropped, whatever their
  // port; the peer's address from another port passes.
  UdpPeer first("127.0.0.5");
  const uint16_t p = first.port();
  UdpPeer other_same_port("127.0.0.6", p);
  ASSERT_TRUE(other_same_port.ok());
  UdpPeer other("127.0.0.6");
  UdpPeer peer_new_port("127.0.0.5");
  udp->Connect("127.0.0.5", p);
  LogMark mark;
  OnIo(arm);
  first.SendTo("one", local);
  ASSERT_TRUE(got.WaitSize(1));
  EXPECT_EQ(got.Get()[0].text, "one");
  EXPECT_EQ(got.Get()[0].address, "127.0.0.5");
  EXPECT_EQ(got.Get()[0].port, p);
  other_same_port.SendTo("same port", local);
  other.SendTo("other", local);
  peer_new_port.SendTo("new port", local);
  ASSERT_TRUE(got.WaitSize(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto all = got.Get();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].text, "new port");
  EXPECT_EQ(all[1].address, "127.0.0.5");
  EXPECT_EQ(all[1].port, peer_new_port.port());
  EXPECT_EQ(mark.Count("Drop data from 127.0.0.6:" + std::to_string(p)), 1u);
  EXPECT_EQ(mark.Count("Drop data from 127.0.0.6:" + std::to_string(other.port())), 1u);
  // Closing ends the read in flight.
  sd_->Script(4, {Result(0)});
  OnIo([&] { udp.reset(); });
}

TEST_F(UsbSockets, UdpSizeNeverExceedsTheBuffer) {
  sd_->Script(1, {Result(3)});
  auto udp = std::make_unique<vexa::UsbUdpSocket>(io_, 0);
  // The dongle claims 50 bytes for a datagram of 3.
  Bytes sender = {2, 0, 0x12, 0x34, 127, 0, 0, 9, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'};
  sd_->Script(8, {Raw(SocketDongle::ResultAnswer(50, sender))});
  sd_->SetDefault(8, Kind(Step::kSilent));
  Records<size_t> got;
  udp->AsyncReceive(std::make_shared<Bytes>(8),
                    [&](const std::error_code& ec, size_t n, const std::string&, uint16_t) { got.Add(ec ? 999 : n); });
  ASSERT_TRUE(got.WaitSize(1));
  EXPECT_LE(got.Get()[0], 8u);
  sd_->Script(4, {Result(0)});
  OnIo([&] { udp.reset(); });
}

// ---- factory and lines ------------------------------------------------------

TEST_F(UsbSockets, FactoryTypeOne) {
  std::unique_ptr<vexa::v1::ITcpConnector> before;
  OnIo([&] {
    before = vexa::v1::CreateTcpConnector(io_);
    ConfigTestPeer::SetSocketType(1);
  });
  auto connector = vexa::v1::CreateTcpConnector(io_);
  auto acceptor = vexa::v1::CreateTcpAcceptor(io_, true, true);
  auto udp = vexa::v1::CreateUdpSocket(io_, 100);
  EXPECT_NE(dynamic_cast<vexa::UsbTcpConnector*>(connector.get()), nullptr);
  EXPECT_NE(dynamic_cast<vexa::UsbTcpAcceptor*>(acceptor.get()), nullptr);
  EXPECT_NE(dynamic_cast<vexa::UsbUdpSocket*>(udp.get()), nullptr);
  EXPECT_NE(dynamic_cast<vexa::AsioTcpConnector*>(before.get()), nullptr);
  ASSERT_EQ(dongle_->requests().size(), 1u);
  const Bytes record = dongle_->requests()[0].data;
  EXPECT_EQ(Bytes(record.begin() + 12, record.end()), (Bytes{2, 0, 0, 0, 2, 0, 0, 0, 0x64, 0, 0, 0}));
  ConfigTestPeer::SetSocketType(2);
  EXPECT_EQ(vexa::v1::CreateTcpConnector(io_), nullptr);
  EXPECT_EQ(vexa::v1::CreateTcpAcceptor(io_, true, true), nullptr);
  EXPECT_EQ(vexa::v1::CreateUdpSocket(io_, 0), nullptr);
  EXPECT_NE(dynamic_cast<vexa::UsbUdpSocket*>(udp.get()), nullptr);
  OnIo([&] { before.reset(); });
}

TEST_F(UsbSockets, LinesOverTheDongle) {
  EchoServer echo;
  UdpPeer peer("127.0.0.1");
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  ConfigTestPeer::SetSocketType(1);
  auto executor = std::make_unique<vexa::v1::Executor>("Vexa");
  Records<bool> connected;
  std::unique_ptr<vexa::v1::ILine> tcp;
  std::unique_ptr<vexa::v1::ILine> udp;
  executor->Exec("test", [&] {
    tcp = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", echo.port(), [&](bool ok) { connected.Add(ok); });
    udp = vexa::CreateUdpLine("127.0.0.1", peer.port());
  });
  ASSERT_TRUE(connected.WaitSize(1, std::chrono::seconds(10)));
  EXPECT_TRUE(connected.Get()[0]);

  Records<std::string> tcp_got;
  Records<std::string> udp_got;
  executor->Io("test", [&] {
    tcp->Receive([&](const std::error_code& ec, uint8_t, const Bytes& bytes) {
      if (!ec) tcp_got.Add(std::string(bytes.begin(), bytes.end()));
      return true;
    });
    tcp->Send(false, std::make_shared<Bytes>(Bytes{'e', 'c', 'h', 'o'}), [](const std::error_code&) {});
    udp->Receive([&](const std::error_code& ec, uint8_t, const Bytes& bytes) {
      if (!ec) udp_got.Add(std::string(bytes.begin(), bytes.end()));
      return true;
    });
    udp->Send(false, std::make_shared<Bytes>(Bytes{'u', 'p'}), [](const std::error_code&) {});
  });
  ASSERT_TRUE(tcp_got.WaitSize(1, std::chrono::seconds(10)));
  EXPECT_EQ(tcp_got.Get()[0], "echo");
  uint16_t line_port = 0;
  EXPECT_EQ(peer.Receive(&line_port), "up");
  peer.SendTo("down", line_port);
  ASSERT_TRUE(udp_got.WaitSize(1, std::chrono::seconds(10)));
  EXPECT_EQ(udp_got.Get()[0], "down");
  executor->Io("test", [&] {
    tcp.reset();
    udp.reset();
  });
  executor.reset();
}

}  // namespace
