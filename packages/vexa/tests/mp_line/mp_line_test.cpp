// Two multipath lines from the factory on two executors over loopback.
#include "vexa/network/line/mp_line.h"

#include <asio/error.hpp>
#include <asio/ip/udp.hpp>
#include <mutex>
#include <thread>

#include "../line/line_test_util.h"
#include "../test_util.h"
#include "relay/udp_relay.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace {

using line_test::Bytes;
using vexa_test::WaitFor;

constexpr uint32_t kConv = 0x11223344;

class MpLineTest : public line_test::TwoExecutors {
 protected:
  void SetUp() override {
    TwoExecutors::SetUp();
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  }
  void MakePair() {
    OnCore(*panel_, [&] { server_ = vexa::CreateMpLine({}, 0, kConv); });
    ASSERT_TRUE(server_);
    port_ = server_->GetLocalEndpoint().second;
    ASSERT_NE(port_, 0);
    OnCore(*vexa_, [&] { client_ = vexa::CreateMpLine({"127.0.0.1"}, port_, kConv); });
    ASSERT_TRUE(client_);
  }
  // Keeps a Receive armed on the server, collecting what arrives per stream.
  void Collect(vexa::v1::ILine* line, vexa::v1::Executor& e) {
    OnIo(e, [this, line] { Arm(line); });
  }
  void Arm(vexa::v1::ILine* line) {
    line->Receive([this, line](const std::error_code& ec, uint8_t stream, const Bytes& bytes) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ec) {
          errors_.push_back(ec);
          return true;
        }
        if (stream == 0) {
          reliable_.insert(reliable_.end(), bytes.begin(), bytes.end());
        } else {
          urgent_.push_back(bytes);
        }
      }
      Arm(line);
      return true;
    });
  }
  size_t ReliableSize() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reliable_.size();
  }
  uint8_t ScoreOn(vexa::v1::Executor& e, vexa::v1::ILine* line) {
    uint8_t s = 0;
    OnIo(e, [&] { s = line->Score(vexa::v1::Requirement{}); });
    return s;
  }

  uint16_t port_ = 0;
  std::mutex mutex_;
  Bytes reliable_;
  std::vector<Bytes> urgent_;
  std::vector<std::error_code> errors_;
};

TEST_F(MpLineTest, ReliableMegabyteAndUrgentPayloadsArriveIntact) {
  MakePair();
  EXPECT_EQ(ScoreOn(*vexa_, client_.get()), 95);
  EXPECT_EQ(ScoreOn(*panel_, server_.get()), 0);
  Collect(server_.get(), *panel_);

  auto data = std::make_shared<Bytes>(1 << 20);
  for (size_t i = 0; i < data->size(); ++i) (*data)[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  std::atomic<int> done_ok{0};
  std::atomic<int> done_total{0};
  // The total counts last: once it is reached, no callback touches this
  // test's locals any more.
  auto done = [&](const std::error_code& ec) {
    if (!ec) ++done_ok;
    ++done_total;
  };
  // One chunk at a time: the next goes out when the line has taken the last.
  std::function<void(size_t)> send_from = [&](size_t off) {
    if (off >= data->size()) return;
    auto chunk = std::make_shared<Bytes>(data->begin() + off, data->begin() + off + 64 * 1024);
    client_->Send(false, chunk, [&, off](const std::error_code& ec) {
      send_from(off + 64 * 1024);
      done(ec);
    });
  };
  OnIo(*vexa_, [&] { send_from(0); });
  // The peer answers only once a learnt route has answered its ping.
  ASSERT_TRUE(WaitFor([&] { return ScoreOn(*panel_, server_.get()) == 95; }, std::chrono::seconds(10)));
  OnIo(*vexa_, [&] {
    for (int i = 0; i < 3; ++i) client_->Send(true, line_test::Block("urgent-" + std::to_string(i)), done);
  });
  ASSERT_TRUE(WaitFor([&] { return ReliableSize() >= data->size(); }, std::chrono::seconds(60)));
  ASSERT_TRUE(WaitFor([&] { return done_total.load() == 16 + 3; }));
  EXPECT_EQ(done_ok.load(), 19);
  std::lock_guard<std::mutex> lock(mutex_);
  EXPECT_TRUE(reliable_ == *data);
  ASSERT_EQ(urgent_.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(line_test::Text(urgent_[i]), "urgent-" + std::to_string(i));
}

TEST_F(MpLineTest, DestroyingThePeerGivesEndOfFileAndLaterUrgentSendsAreDropped) {
  MakePair();
  ASSERT_TRUE(WaitFor([&] { return ScoreOn(*panel_, server_.get()) == 95; }, std::chrono::seconds(10)));
  Collect(client_.get(), *vexa_);
  Drop(*panel_, server_);
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> lock(mutex_);
    return !errors_.empty();
  }));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(errors_[0], asio::error::make_error_code(asio::error::misc_errors::eof));
  }
  std::atomic<int> ok{0};
  OnIo(*vexa_, [&] {
    client_->Send(true, line_test::Block("late"), [&](const std::error_code& ec) { ok += !ec; });
  });
  ASSERT_TRUE(WaitFor([&] { return ok.load() == 1; }));
}

TEST_F(MpLineTest, FailoverToTheOtherRouteKeepsTheStreamIntact) {
  vexa::v1::Config::SetBindIp("127.0.0.2");
  OnCore(*panel_, [&] { server_ = vexa::CreateMpLine({}, 0, kConv); });
  ASSERT_TRUE(server_);
  port_ = server_->GetLocalEndpoint().second;
  EXPECT_EQ(server_->GetLocalEndpoint().first, "127.0.0.2");
  // Forwards between the client and 127.0.0.2 while on.
  test_relay::UdpRelay relay("127.0.0.2", port_, port_);
  OnCore(*vexa_, [&] { client_ = vexa::CreateMpLine({"127.0.0.1", "127.0.0.2"}, port_, kConv); });
  ASSERT_TRUE(client_);
  Collect(server_.get(), *panel_);
  auto data = std::make_shared<Bytes>(1 << 20);
  for (size_t i = 0; i < data->size(); ++i) (*data)[i] = static_cast<uint8_t>((i * 40503u) >> 7);
  std::function<void(size_t)> send_from = [&](size_t off) {
    if (off >= data->size()) return;
    auto chunk = std::make_shared<Bytes>(data->begin() + off, data->begin() + off + 16 * 1024);
    client_->Send(false, chunk, [&, off](const std::error_code&) { send_from(off + 16 * 1024); });
  };
  OnIo(*vexa_, [&] { send_from(0); });
  ASSERT_TRUE(WaitFor([&] { return ReliableSize() > 0; }, std::chrono::seconds(20)));
  relay.SetOn(false);
  EXPECT_LT(ReliableSize(), data->size()) << "switched after the stream ended";
  ASSERT_TRUE(WaitFor([&] { return ReliableSize() >= data->size(); }, std::chrono::seconds(60)));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_TRUE(reliable_ == *data);
  }
  vexa::v1::ILine::Endpoint remote;
  OnIo(*vexa_, [&] { remote = client_->GetRemoteEndpoint(); });
  EXPECT_EQ(remote, (vexa::v1::ILine::Endpoint{"127.0.0.2", port_}));
  Drop(*vexa_, client_);
  Drop(*panel_, server_);
}

// A real loopback socket that counts what it receives: unreliable payloads
// (kind 00 00 01 00) and KCP data segments (command 81) of the conversation.
class CountingSocket : public vexa::v1::IUdpSocket {
 public:
  CountingSocket(std::unique_ptr<vexa::v1::IUdpSocket> inner, uint32_t conv) : inner_(std::move(inner)), conv_(conv) {}
  std::error_code Bind(const std::string& a, uint16_t p) override { return inner_->Bind(a, p); }
  std::error_code Connect(const std::string& a, uint16_t p) override { return inner_->Connect(a, p); }
  Endpoint GetLocalEndpoint() const override { return inner_->GetLocalEndpoint(); }
  std::error_code Receive(Bytes& b, std::string& a, uint16_t& p, size_t& n) override {
    return inner_->Receive(b, a, p, n);
  }
  void AsyncReceive(std::shared_ptr<Bytes> buffer, DatagramCallback&& callback) override {
    inner_->AsyncReceive(buffer, [this, buffer, cb = std::move(callback)](const std::error_code& ec, size_t n,
                                                                          const std::string& ip, uint16_t port) {
      if (!ec && n >= 8 && Le32(*buffer, 0) == conv_) {
        if (Le32(*buffer, 4) == 0x00010000u) ++urgent;
        if ((*buffer)[4] == 81) ++pushes;
      }
      cb(ec, n, ip, port);
    });
  }
  std::error_code SendTo(const Bytes& d, const std::string& a, uint16_t p) override { return inner_->SendTo(d, a, p); }
  void Cancel() override { inner_->Cancel(); }
  void SetOutboundInterface(const std::string& i) override { inner_->SetOutboundInterface(i); }
  void JoinMulticastGroup(const std::string& g, const std::string& i) override { inner_->JoinMulticastGroup(g, i); }
  void LeaveMulticastGroup(const std::string& g, const std::string& i) override { inner_->LeaveMulticastGroup(g, i); }

  int urgent = 0;
  int pushes = 0;

 private:
  static uint32_t Le32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  }
  std::unique_ptr<vexa::v1::IUdpSocket> inner_;
  uint32_t conv_;
};

// KCP bytes reach the peer first and urgent payloads later, with no Receive
// armed; then each Receive hands out one urgent payload, and only when none
// is left the KCP bytes.
TEST(MpLineDelivery, UrgentPayloadsGoAheadOfWaitingKcpBytes) {
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  vexa::v1::Config::SetBindIp("127.0.0.1");
  asio::io_context io;
  auto counting = std::make_unique<CountingSocket>(vexa::v1::CreateUdpSocket(io, 0), kConv);
  CountingSocket* peer_socket = counting.get();
  vexa::MpLine peer(io, kConv, std::move(counting), {}, 0);
  const uint16_t port = peer.GetLocalEndpoint().second;
  ASSERT_NE(port, 0);
  vexa::MpLine client(io, kConv, vexa::v1::CreateUdpSocket(io, 0), {"127.0.0.1"}, port);
  auto run_until = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      io.restart();
      io.run_for(std::chrono::milliseconds(5));
    }
    return done();
  };

  int sent_ok = 0;
  auto count = [&](const std::error_code& ec) { sent_ok += !ec; };
  client.Send(false, line_test::Block("reliable bytes"), count);
  ASSERT_TRUE(run_until([&] { return peer_socket->pushes > 0; }));
  client.Send(true, line_test::Block("urgent-1"), count);
  client.Send(true, line_test::Block("urgent-2"), count);
  ASSERT_TRUE(run_until([&] { return peer_socket->urgent == 2; }));
  EXPECT_EQ(sent_ok, 3);

  struct Delivery {
    std::error_code ec;
    uint8_t stream;
    std::string text;
  };
  std::vector<Delivery> got;
  auto receive = [&] {
    peer.Receive([&](const std::error_code& ec, uint8_t stream, const Bytes& bytes) {
      got.push_back({ec, stream, line_test::Text(bytes)});
      return true;
    });
  };
  const std::vector<std::pair<uint8_t, std::string>> expected = {
      {1, "urgent-1"}, {1, "urgent-2"}, {0, "reliable bytes"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    receive();
    ASSERT_EQ(got.size(), i + 1) << "one delivery per Receive";
    EXPECT_FALSE(got[i].ec);
    EXPECT_EQ(got[i].stream, expected[i].first);
    EXPECT_EQ(got[i].text, expected[i].second);
  }
  // Nothing waits any more: the next Receive stays armed.
  receive();
  EXPECT_EQ(got.size(), expected.size());
}

TEST_F(MpLineTest, ShadowIsInert) {
  MakePair();
  std::unique_ptr<vexa::v1::ILine> shadow;
  OnIo(*vexa_, [&] { shadow = client_->Shadow(); });
  ASSERT_TRUE(shadow);
  EXPECT_EQ(shadow->GetLocalEndpoint(), (vexa::v1::ILine::Endpoint{"", 0}));
  EXPECT_EQ(shadow->GetRemoteEndpoint(), (vexa::v1::ILine::Endpoint{"", 0}));
  EXPECT_EQ(ScoreOn(*vexa_, shadow.get()), 0);
  bool called = false;
  OnIo(*vexa_, [&] {
    shadow->Send(true, line_test::Block("x"), [&](const std::error_code&) { called = true; });
    shadow->Receive([&](const std::error_code&, uint8_t, const Bytes&) { return called = true; });
  });
  EXPECT_FALSE(called);
  Drop(*vexa_, shadow);
}

TEST_F(MpLineTest, FactoryOnCoreAndInlineOnIoAlsoWithEmptyList) {
  std::unique_ptr<vexa::v1::ILine> a, b;
  OnCore(*vexa_, [&] { a = vexa::CreateMpLine({}, 0, kConv); });
  OnIo(*vexa_, [&] { b = vexa::CreateMpLine({"127.0.0.1"}, 9, kConv); });
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  Drop(*vexa_, a);
  Drop(*vexa_, b);
}

}  // namespace
