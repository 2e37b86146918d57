// Channels over real loopback lines: two executors in one process, the
// station's part played by a small glue (port output -> Channel::Send,
// channel receive -> Port::Input).
#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/log_file.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/heart_beat_packet.h"
#include "vexa/executor/executor.h"
#include "vexa/network/channel/channel.h"
#include "vexa/network/channel/heart_beat_v1_packet_processor.h"
#include "vexa/network/channel/simple_heart_beat.h"
#include "vexa/network/channel/vexa_v1_packet_processor.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/port.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Batch = std::vector<Bytes>;

constexpr uint16_t kLow = 23600;
constexpr uint16_t kHigh = 23659;

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

size_t CountLog(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// One end: an executor, its port list and one channel.
struct End {
  explicit End(const std::string& name) : executor(std::make_unique<vexa::v1::Executor>(name)) {}
  ~End() {
    executor->Io("test", [this] {
      heart_beat_port.reset();
      channel.reset();
      ports.clear();
      line.reset();
    });
    executor.reset();
  }

  std::shared_ptr<vexa::Port> AddPort(uint32_t pid, const std::string& consigner, const std::string& consignee,
                                      vexa::v1::Requirement requirement = {true, 1, 0}) {
    std::shared_ptr<vexa::Port> port;
    executor->Io("test", [&] {
      port = std::make_shared<vexa::Port>(pid, requirement);
      port->SetConsigner(consigner);
      port->SetConsignee(consignee);
      port->SetOutput(nullptr, [this, requirement](uint32_t p, std::shared_ptr<Bytes> data,
                                                   std::function<void(bool)> done) {
        if (channel) channel->Send(p, !requirement.reliable, requirement.priority, std::move(data), std::move(done));
      });
      ports.push_back(port);
    });
    return port;
  }

  // Builds the channel on Io over the line and arms its first read.
  void Open(std::unique_ptr<vexa::IProcessor> processor) {
    executor->Io("test", [&] {
      channel = std::make_unique<vexa::Channel>(vexa::v1::Executor::GetIoContext(), std::move(line),
                                                std::move(processor), nullptr);
      channel->SetCloseHandler([this](const std::error_code& ec) {
        std::lock_guard<std::mutex> lock(mutex);
        closes.push_back(ec);
      });
      channel->Recv([this](uint32_t pid, std::shared_ptr<Bytes> payload) {
        for (auto& port : ports) {
          if (port->GetPid() == pid) {
            port->Input(std::move(payload));
            return true;
          }
        }
        return false;
      });
    });
  }

  // Records every batch of the port, re-arming after each.
  void Listen(const std::shared_ptr<vexa::Port>& port) {
    executor->Io("test", [&] { ArmOn(port); });
  }
  void ArmOn(std::shared_ptr<vexa::Port> port) {
    port->Recv([this, port](Batch&& batch) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& m : batch) got.emplace_back(port->GetPid(), std::string(m.begin(), m.end()));
      }
      ArmOn(port);
    });
  }
  void Send(const std::shared_ptr<vexa::Port>& port, const std::string& text) {
    executor->Io("test", [&] { port->Send(std::make_shared<Bytes>(text.begin(), text.end()), [](bool) {}); });
  }
  std::vector<std::pair<uint32_t, std::string>> Got() {
    std::lock_guard<std::mutex> lock(mutex);
    return got;
  }

  std::unique_ptr<vexa::v1::Executor> executor;
  std::unique_ptr<vexa::v1::ILine> line;
  vexa::PortList ports;
  std::unique_ptr<vexa::Channel> channel;
  std::shared_ptr<vexa::Port> heart_beat_port;
  std::mutex mutex;
  std::vector<std::pair<uint32_t, std::string>> got;
  std::vector<std::error_code> closes;
};

class ChannelNetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vexa::v1::Config::SetPortRange({kLow, kHigh})); }
  void TearDown() override {
    a_.reset();
    b_.reset();
  }

  void ConnectTcp() {
    std::atomic<int> accepted{0};
    std::atomic<int> connected{0};
    b_->executor->Exec("test", [&] {
      b_->line = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted = ok ? 1 : -1; }, true);
    });
    ASSERT_TRUE(b_->line);
    uint16_t port = 0;
    b_->executor->Io("test", [&] { port = b_->line->GetLocalEndpoint().second; });
    a_->executor->Exec("test", [&] {
      a_->line = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", port, [&](bool ok) { connected = ok ? 1 : -1; });
    });
    ASSERT_TRUE(a_->line);
    ASSERT_TRUE(WaitFor([&] { return accepted != 0 && connected != 0; }));
    ASSERT_EQ(accepted, 1);
    ASSERT_EQ(connected, 1);
  }

  void ConnectUdp() {
    a_->executor->Exec("test", [&] { a_->line = vexa::CreateUdpLine("", 0); });
    ASSERT_TRUE(a_->line);
    a_->executor->Io("test", [&] { a_port_ = a_->line->GetLocalEndpoint().second; });
    b_->executor->Exec("test", [&] { b_->line = vexa::CreateUdpLine("127.0.0.1", a_port_); });
    ASSERT_TRUE(b_->line);
  }

  // Heart-beat port 7 and a beat every interval on both ends.
  void StartHeartBeats(std::chrono::milliseconds interval) {
    for (End* end : {a_.get(), b_.get()}) {
      end->heart_beat_port = end->AddPort(7, "HeartBeat", "HeartBeat", {false, 0, 1});
      auto processor = std::make_unique<vexa::HeartBeatV1PacketProcessor>(end->ports);
      processor->SetValidityCheckPolicy(vexa::IProcessor::kLenient);
      end->Open(std::move(processor));
      end->executor->Io("test", [&] {
        end->channel->SetheartBeat(std::make_unique<vexa::SimpleHeartBeat>(vexa::v1::Executor::GetIoContext(),
                                                                           end->heart_beat_port, interval));
        end->channel->Run();
      });
    }
  }

  std::unique_ptr<End> a_ = std::make_unique<End>("Vexa");
  std::unique_ptr<End> b_ = std::make_unique<End>("Panel");
  uint16_t a_port_ = 0;
};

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
  EXPECT_NE(std::find(got_a.begin(), got_a.end(), std::make_pair(1u, std::string(R"({"id":5,"x":1})"))),
            got_a.end());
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

TEST_F(ChannelNetTest, HeartBeatsFlowBothWaysOverUdp) {
  ConnectUdp();
  StartHeartBeats(std::chrono::milliseconds(100));
  ASSERT_TRUE(WaitFor([&] { return CountLog("[7] Heart beat is enabled") == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const auto received = testsupport::GrepOwnLog("[7] Receive No.");
  // Roughly ten beats a second each way; loose bounds.
  EXPECT_GE(received.size(), 2u * 6u);
  EXPECT_LE(received.size(), 2u * 30u);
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
  stray.send_to(asio::buffer(Bytes(20, 0xFF)),
                asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), a_port_));
  ASSERT_TRUE(WaitFor([&] { return CountLog("Invalid VexaV2Packet header") >= 1; }));
  const size_t before = testsupport::GrepOwnLog("[7] Receive No.").size();
  ASSERT_TRUE(WaitFor([&] { return testsupport::GrepOwnLog("[7] Receive No.").size() >= before + 6; }));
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
