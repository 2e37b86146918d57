#include <mutex>
#include <thread>

#include "line_test_util.h"
#include "vexa/base/config.h"

#include "../config_test_peer.h"

namespace line_test {
namespace {

class UdpLineTest : public TwoExecutors {
 protected:
  // A line from the factory with an unknown remote, reading with a verdict
  // chosen by accept_.
  void MakeWaitingLine() {
    OnCore(*vexa_, [&] { client_ = vexa::CreateUdpLine("", 0); });
    ASSERT_TRUE(client_);
    OnIo(*vexa_, [&] { port_ = client_->GetLocalEndpoint().second; });
    Arm();
  }
  void Arm() {
    OnIo(*vexa_, [&] {
      client_->Receive([this](const std::error_code&, uint8_t stream, const Bytes& bytes) {
        received_.Add(std::to_string(stream) + " " + Text(bytes));
        const bool verdict = accept_.load();
        Arm();
        return verdict;
      });
    });
  }
  // Sends from peer and waits until the line has read it.
  void Deliver(UdpPeer& peer, const std::string& text) {
    const size_t before = received_.Size();
    peer.SendTo(Bytes(text.begin(), text.end()), port_);
    ASSERT_TRUE(received_.WaitSize(before + 1));
    OnIo(*vexa_, [] {});
  }
  Endpoint Remote() {
    Endpoint ep;
    OnIo(*vexa_, [&] { ep = client_->GetRemoteEndpoint(); });
    return ep;
  }

  uint16_t port_ = 0;
  std::atomic<bool> accept_{true};
  Records<std::string> received_;
};

TEST_F(UdpLineTest, QueuedSendsLeaveInOrderForTheFirstAcceptedSender) {
  LogMark mark;
  MakeWaitingLine();
  EXPECT_EQ(port_, kFirstUsable);
  EXPECT_EQ(mark.Count("local endpoint = 0.0.0.0:" + std::to_string(kFirstUsable) + ", remote endpoint = :0"), 1u);
  Records<std::error_code> dones;
  OnIo(*vexa_, [&] {
    for (const char* text : {"one", "two", "three"}) {
      client_->Send(false, Block(text), [&](const std::error_code& ec) { dones.Add(ec); });
    }
  });
  EXPECT_EQ(dones.Size(), 0u);
  UdpPeer peer("127.0.0.2");
  Deliver(peer, "hello");
  EXPECT_EQ(received_.Get()[0], "0 hello");
  EXPECT_EQ(mark.Count("remote_ip = 127.0.0.2, remote_port = " + std::to_string(peer.port())), 1u);
  for (const char* text : {"one", "two", "three"}) {
    Bytes got;
    ASSERT_TRUE(peer.Receive(got));
    EXPECT_EQ(Text(got), text);
  }
  ASSERT_TRUE(dones.WaitSize(3));
  for (const auto& ec : dones.Get()) EXPECT_FALSE(ec);
  EXPECT_EQ(Remote(), Endpoint("127.0.0.2", peer.port()));
}

TEST_F(UdpLineTest, DatagramsOfChangingSizeReachTheHandlerEachWholeAndAlone) {
  MakeWaitingLine();
  UdpPeer peer("127.0.0.2");
  // Long after short after long: nothing of an earlier, longer one shows.
  const std::vector<size_t> sizes = {20000, 3, 1400, 0x8000 - 100, 1, 5000};
  std::vector<std::string> sent;
  for (size_t i = 0; i < sizes.size(); ++i) {
    std::string text(sizes[i], static_cast<char>('a' + i));
    text[0] = '#';
    sent.push_back("0 " + text);
    Deliver(peer, text);
  }
  EXPECT_EQ(received_.Get(), sent);
}

TEST_F(UdpLineTest, RemoteFollowsOnlyAcceptedSendersWithThrottledLog) {
  MakeWaitingLine();
  UdpPeer first("127.0.0.2");
  UdpPeer second("127.0.0.3");
  Deliver(first, "a");
  ASSERT_EQ(Remote(), Endpoint("127.0.0.2", first.port()));

  LogMark mark;
  accept_ = false;
  Deliver(second, "forged");
  EXPECT_EQ(mark.Count("Receive invalid data from 127.0.0.3:" + std::to_string(second.port())), 1u);
  EXPECT_EQ(Remote(), Endpoint("127.0.0.2", first.port()));

  accept_ = true;
  Deliver(second, "b");
  EXPECT_EQ(Remote(), Endpoint("127.0.0.3", second.port()));
  Deliver(first, "c");
  EXPECT_EQ(Remote(), Endpoint("127.0.0.2", first.port()));
  const auto changes = mark.Lines("remote endpoint changed, from ");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_NE(changes[0].find("[I]"), std::string::npos) << changes[0];
  EXPECT_NE(changes[0].find("from 127.0.0.2:" + std::to_string(first.port()) + " to 127.0.0.3:" +
                            std::to_string(second.port())),
            std::string::npos);
  EXPECT_NE(changes[1].find("[T]"), std::string::npos) << changes[1];
}

TEST_F(UdpLineTest, SendsNeverFailTowardsTheCaller) {
  OnCore(*vexa_, [&] { client_ = vexa::CreateUdpLine("bogus", 9); });
  ASSERT_TRUE(client_);
  LogMark mark;
  OnIo(*vexa_, [&] {
    bool called = false;
    std::error_code code = std::make_error_code(std::errc::io_error);
    client_->Send(false, Block("x"), [&](const std::error_code& ec) {
      called = true;
      code = ec;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(code);
  });
  EXPECT_EQ(mark.Count("Error when udp socket SendTo: `bogus:9` ("), 1u);
}

TEST_F(UdpLineTest, DestroyedLineCallsNoQueuedDone) {
  MakeWaitingLine();
  Records<std::string> dones;
  OnIo(*vexa_, [&] {
    client_->Send(false, Block("x"), [&](const std::error_code&) { dones.Add("x"); });
    client_.reset();
  });
  EXPECT_EQ(dones.Size(), 0u);
}

TEST_F(UdpLineTest, HandlerOrDoneDestroyingTheLineEndsItsWork) {
  // The handler destroys the line although it accepts the datagram.
  OnCore(*vexa_, [&] { client_ = vexa::CreateUdpLine("", 0); });
  Records<std::string> events;
  OnIo(*vexa_, [&] {
    port_ = client_->GetLocalEndpoint().second;
    client_->Send(false, Block("x"), [&](const std::error_code&) { events.Add("done"); });
    client_->Receive([&](const std::error_code&, uint8_t, const Bytes&) {
      events.Add("read");
      client_.reset();
      return true;
    });
  });
  UdpPeer peer("127.0.0.2");
  peer.SendTo(Bytes{1}, port_);
  ASSERT_TRUE(events.WaitSize(1));
  OnIo(*vexa_, [] {});
  EXPECT_EQ(events.Get(), std::vector<std::string>{"read"});

  // The first queued done destroys the line: the second block is not sent.
  events.Clear();
  OnCore(*vexa_, [&] { client_ = vexa::CreateUdpLine("", 0); });
  OnIo(*vexa_, [&] {
    port_ = client_->GetLocalEndpoint().second;
    client_->Send(false, Block("1"), [&](const std::error_code&) {
      events.Add("done1");
      client_.reset();
    });
    client_->Send(false, Block("2"), [&](const std::error_code&) { events.Add("done2"); });
    client_->Receive([](const std::error_code&, uint8_t, const Bytes&) { return true; });
  });
  peer.SendTo(Bytes{1}, port_);
  ASSERT_TRUE(events.WaitSize(1));
  OnIo(*vexa_, [] {});
  EXPECT_EQ(events.Get(), std::vector<std::string>{"done1"});
  Bytes got;
  ASSERT_TRUE(peer.Receive(got));
  EXPECT_EQ(Text(got), "1");
  EXPECT_FALSE(peer.Receive(got, std::chrono::milliseconds(50)));
}

Bytes Datagram(uint32_t conv, uint32_t kind, const Bytes& payload) {
  Bytes d;
  for (uint32_t v : {conv, kind}) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  d.insert(d.end(), payload.begin(), payload.end());
  return d;
}

TEST(UdpPacketProcessorTest, InputTakesOnlyOwnPlainDatagrams) {
  constexpr uint32_t kConv = 0x11223344;
  struct Case {
    const char* name;
    Bytes datagram;
    bool taken;
    Bytes payload;
  };
  const Case cases[] = {
      {"own", Datagram(kConv, 0x00010000, {1, 2, 3}), true, {1, 2, 3}},
      {"own empty", Datagram(kConv, 0x00010000, {}), true, {}},
      {"other conv", Datagram(kConv + 1, 0x00010000, {1}), false, {}},
      {"route ping", Datagram(kConv, 0x00020000, {1}), false, {}},
      {"big-endian conv", Datagram(0x44332211, 0x00010000, {1}), false, {}},
      {"seven bytes", Bytes{0x44, 0x33, 0x22, 0x11, 0x00, 0x00, 0x01}, false, {}},
      {"empty", Bytes{}, false, {}},
  };
  for (const auto& c : cases) {
    vexa::UdpPacketProcessor processor(kConv);
    EXPECT_EQ(processor.Input("127.0.0.2", 5000, c.datagram), c.taken) << c.name;
    EXPECT_EQ(processor.Read(), c.payload) << c.name;
    EXPECT_EQ(processor.Read(), Bytes{}) << c.name;
  }
  EXPECT_EQ(Datagram(kConv, 0x00010000, {}), (Bytes{0x44, 0x33, 0x22, 0x11, 0x00, 0x00, 0x01, 0x00}));
}

TEST(UdpPacketProcessorTest, ReadsInOrderAndWriteFramesThenCallsDone) {
  vexa::UdpPacketProcessor processor(7);
  EXPECT_TRUE(processor.Input("", 0, Datagram(7, 0x00010000, {1})));
  EXPECT_TRUE(processor.Input("", 0, Datagram(7, 0x00010000, {2, 2})));
  EXPECT_EQ(processor.Read(), Bytes{1});
  EXPECT_EQ(processor.Read(), (Bytes{2, 2}));

  std::vector<std::string> order;
  Bytes written;
  processor.SetOutput([&](const Bytes& d) {
    order.push_back("output");
    written = d;
  });
  processor.Write({9, 8}, [&] { order.push_back("done"); });
  EXPECT_EQ(order, (std::vector<std::string>{"output", "done"}));
  EXPECT_EQ(written, Datagram(7, 0x00010000, {9, 8}));
}

class FactoryTest : public TwoExecutors {};

TEST_F(FactoryTest, InlineOnIoAndSystemPortsWithEmptyRange) {
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  Endpoint tcp, udp;
  OnIo(*panel_, [&] {
    server_ = vexa::CreateServerTcpLine(nullptr, [](bool) {}, false);
    ASSERT_TRUE(server_);
    tcp = server_->GetLocalEndpoint();
    auto line = vexa::CreateUdpLine("127.0.0.1", 9);
    ASSERT_TRUE(line);
    udp = line->GetLocalEndpoint();
  });
  EXPECT_NE(tcp.second, 0);
  EXPECT_NE(udp.second, 0);
  EXPECT_FALSE(tcp.second >= kLow && tcp.second <= kHigh);
  EXPECT_FALSE(udp.second >= kLow && udp.second <= kHigh);
}

TEST_F(FactoryTest, OutsideAnExecutorGivesEmptyLines) {
  LogMark mark;
  EXPECT_FALSE(vexa::CreateClientTcpLine(nullptr, "127.0.0.1", 9, [](bool) {}));
  EXPECT_FALSE(vexa::CreateServerTcpLine(nullptr, [](bool) {}, true));
  EXPECT_FALSE(vexa::CreateUdpLine("127.0.0.1", 9));
  EXPECT_EQ(mark.Count("not called on an executor thread"), 3u);
}

TEST_F(FactoryTest, NoSocketOfTheConfiguredTypeGivesEmptyLines) {
  LogMark mark;
  Records<bool> called;
  OnCore(*vexa_, [&] {
    vexa::v1::ConfigTestPeer::SetSocketType(7);
    EXPECT_FALSE(vexa::CreateClientTcpLine(nullptr, "127.0.0.1", 9, [&](bool ok) { called.Add(ok); }));
    EXPECT_FALSE(vexa::CreateServerTcpLine(nullptr, [&](bool ok) { called.Add(ok); }, true));
    EXPECT_FALSE(vexa::CreateUdpLine("127.0.0.1", 9));
    vexa::v1::ConfigTestPeer::SetSocketType(0);
  });
  EXPECT_EQ(mark.Count("for socket type 7"), 3u);
  OnCore(*vexa_, [] {});
  EXPECT_EQ(called.Size(), 0u);
}

TEST_F(FactoryTest, RepeatAcceptorListensOnNothing) {
  const uint16_t expected = FirstFreeTcpPort();
  OnCore(*panel_, [&] {
    auto acceptor = std::make_unique<vexa::LineRepeatAcceptor>();
    acceptor.reset();
    auto kept = std::make_unique<vexa::LineRepeatAcceptor>();
    server_ = vexa::CreateServerTcpLine(nullptr, [](bool) {}, true);
    ASSERT_TRUE(server_);
    EXPECT_EQ(server_->GetLocalEndpoint().second, expected);
  });
}

}  // namespace
}  // namespace line_test
