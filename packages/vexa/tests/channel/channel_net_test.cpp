// Channels over real loopback lines.
#include "channel_net_fixture.h"

namespace channel_test {
namespace {

TEST_F(ChannelNetTest, TcpChannelsSwapTransferAndVexaMessages) {
  ConnectTcp();
  auto a_flow = a_->AddPort(1, "VEXA", "VEXA");
  auto a_feature = a_->AddPort(2000, "svcA", "svcB");
  auto b_flow = b_->AddPort(1, "VEXA", "VEXA");
  auto b_feature = b_->AddPort(2000, "svcB", "svcA");
  a_->Open(std::make_unique<vexa::VexaV1PacketProcessor>(a_->ports));
  b_->Open(std::make_unique<vexa::VexaV1PacketProcessor>(b_->ports));
  for (End* end : {a_.get(), b_.get()}) {
    end->Listen(end->ports[0]);
    end->Listen(end->ports[1]);
  }
  a_->Send(a_feature, "from A");
  a_->Send(a_flow, R"({"id":103})");
  b_->Send(b_feature, "from B");
  b_->Send(b_flow, R"({"id":5,"x":1})");
  ASSERT_TRUE(WaitFor([&] { return a_->Got().size() == 2 && b_->Got().size() == 2; }));
  const auto got_b = b_->Got();
  EXPECT_NE(std::find(got_b.begin(), got_b.end(), std::make_pair(2000u, std::string("from A"))), got_b.end());
  EXPECT_NE(std::find(got_b.begin(), got_b.end(), std::make_pair(1u, std::string(R"({"id":103})"))), got_b.end());
  const auto got_a = a_->Got();
  EXPECT_NE(std::find(got_a.begin(), got_a.end(), std::make_pair(2000u, std::string("from B"))), got_a.end());
  EXPECT_NE(std::find(got_a.begin(), got_a.end(), std::make_pair(1u, std::string(R"({"id":5,"x":1})"))), got_a.end());
  // Both ends switch to V2 and keep talking.
  for (End* end : {a_.get(), b_.get()}) {
    end->executor->Io("test", [&] {
      end->channel->ChangeDataProcessor(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
    });
  }
  a_->Send(a_feature, "v2 payload");
  ASSERT_TRUE(WaitFor([&] { return b_->Got().size() == 3; }));
  EXPECT_EQ(b_->Got()[2], std::make_pair(2000u, std::string("v2 payload")));
  EXPECT_TRUE(a_->closes.empty());
  EXPECT_TRUE(b_->closes.empty());
}

// V2 over real TCP lines: payloads below and above the size sent in place
// arrive whole and in order.
TEST_F(ChannelNetTest, V2PayloadsOfEverySizeArriveWholeAndInOrder) {
  ConnectTcp();
  auto a_port = a_->AddPort(2000, "svcA", "svcB");
  auto b_port = b_->AddPort(2000, "svcB", "svcA");
  a_->Open(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
  b_->Open(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
  b_->Listen(b_port);
  std::vector<std::string> sent;
  for (size_t size : {0, 1, 4095, 4096, 4097, 65536, 300000, 12, 70000}) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 31 + size) & 0xff);
    sent.push_back(text);
  }
  a_->executor->Io("test", [&] {
    for (const auto& text : sent) a_port->Send(std::make_shared<Bytes>(text.begin(), text.end()), [](bool) {});
  });
  ASSERT_TRUE(WaitFor([&] { return b_->Got().size() == sent.size(); }));
  const auto got = b_->Got();
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(got[i].first, 2000u);
    EXPECT_TRUE(got[i].second == sent[i]) << "payload " << i << " of " << sent[i].size() << " bytes";
  }
  EXPECT_TRUE(a_->closes.empty());
  EXPECT_TRUE(b_->closes.empty());
}

TEST_F(ChannelNetTest, HeartBeatsFlowBothWaysOverUdp) {
  ConnectUdp();
  StartHeartBeats(std::chrono::milliseconds(100));
  ASSERT_TRUE(WaitFor([&] { return CountLog("[7] Heart beat is enabled") == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const size_t received = ReceivedBeats();
  // Roughly ten beats a second each way; loose bounds.
  EXPECT_GE(received, 2u * 6u);
  EXPECT_LE(received, 2u * 30u);
  EXPECT_EQ(CountLog("lost, count"), 0u);
  EXPECT_GE(CountLog("[7] Send No.5 heart beat"), 2u);
}

TEST_F(ChannelNetTest, StrayDatagramDoesNotPoisonALenientV2Channel) {
  ConnectUdp();
  StartHeartBeats(std::chrono::milliseconds(50));
  ASSERT_TRUE(WaitFor([&] { return CountLog("[7] Heart beat is enabled") == 2; }));
  for (End* end : {a_.get(), b_.get()}) {
    end->executor->Io("test", [&] {
      end->channel->ChangeDataProcessor(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kLenient));
    });
  }
  asio::io_context io;
  asio::ip::udp::socket stray(io, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
  stray.send_to(asio::buffer(Bytes(20, 0xFF)), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), a_port_));
  ASSERT_TRUE(WaitFor([&] { return CountLog("Invalid VexaV2Packet header") >= 1; }));
  const size_t before = ReceivedBeats();
  ASSERT_TRUE(WaitFor([&] { return ReceivedBeats() >= before + 6; }));
  EXPECT_EQ(CountLog("Invalid VexaV2Packet header"), 1u) << "the stray bytes are dropped once";
  EXPECT_TRUE(a_->closes.empty());
}

// The received-beat bookkeeping, fed directly.
TEST(SimpleHeartBeat, ReceivedNumbersLogGapsAndDisorder) {
  asio::io_context io;
  auto port = std::make_shared<vexa::Port>(7, vexa::v1::Requirement{});
  vexa::SimpleHeartBeat beat(io, port);
  auto feed = [&](uint32_t n) { beat.OnRecvHeartBeat(vexa::Serialize(vexa::HeartBeatV2Packet(n))); };
  feed(5);
  EXPECT_EQ(CountLog("[7] Heart beat is enabled"), 1u);
  const auto lost = testsupport::GrepOwnLog("[7] Heart beat [1, 4] lost, count: 4 ");
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].back(), ' ') << "trailing blank";
  feed(7);
  feed(7);
  EXPECT_EQ(CountLog("[7] current seq No.(7) is <= received seq No.(7)"), 1u);
  feed(3);
  EXPECT_EQ(CountLog("[7] current seq No.(3) is <= received seq No.(7)"), 1u);
  feed(9);
  EXPECT_EQ(CountLog("[7] Heart beat [8, 8] lost, count: 1 "), 1u);
  beat.OnRecvHeartBeat(Bytes(5, 1));
  EXPECT_EQ(CountLog("[7] current seq No.(0) is <= received seq No.(9)"), 1u);
  EXPECT_EQ(CountLog("Heart beat is enabled"), 1u);
}

TEST(SimpleHeartBeat, FirstCompletionStartsTheTimerEvenWhenFalse) {
  asio::io_context io;
  auto port = std::make_shared<vexa::Port>(7, vexa::v1::Requirement{});
  std::vector<uint32_t> sent;
  port->SetOutput(nullptr, [&](uint32_t, std::shared_ptr<Bytes> data, std::function<void(bool)> done) {
    vexa::HeartBeatV2Packet p;
    if (vexa::Deserialize(data->data(), data->size(), p)) sent.push_back(p.seq);
    done(false);
  });
  {
    vexa::SimpleHeartBeat beat(io, port, std::chrono::milliseconds(10));
    beat.Run();
    EXPECT_EQ(sent, std::vector<uint32_t>{1});
    io.run_for(std::chrono::milliseconds(200));
    EXPECT_GE(sent.size(), 4u);
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], i + 1);
  }
  const auto first = testsupport::GrepOwnLog("[7] Send No.1 heart beat");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].find("[I]"), std::string::npos);
  io.restart();
  io.run_for(std::chrono::milliseconds(30));
  EXPECT_EQ(CountLog("when async_wait"), 0u) << "a destroyed beat is silent";
}

}  // namespace
}  // namespace channel_test
