// Two stations over loopback lines and relays: the V2 switch, the stash, the
// close-downs and the repair of a broken TCP line.
#include <cstddef>

#include <asio/error.hpp>

#include <algorithm>
#include <thread>
#include <string>
#include <vector>

#include "station_pair.h"
#include "vexa/base/error_code.h"

namespace station_test {
namespace {

constexpr uint32_t kStreamPid = 2000;

uint32_t BigEndian(const Bytes& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

bool IsV2(const Bytes& b, uint32_t pid) {
  return b.size() >= 12 && BigEndian(b, 4) == pid && std::string(b.begin() + 8, b.begin() + 12) == "VEXA";
}

// Bytes the relay forwards to the panel from now on.
void RecordFromNow(test_relay::TcpRelay& relay) {
  relay.ClearRecorded();
  relay.SetRecording(true);
}

class StationNetTest : public StationPair {};

struct SwitchCase {
  int messages;
  bool flag;
};
// The case's name in GoogleTest's listing.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << (c.flag ? "after two" : "after one"); }

class V2SwitchTest : public StationPair, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(V2SwitchTest, TheNextPacketIsAV2One) {
  Build();
  SwitchToV2(GetParam().messages);
  RecordFromNow(*tcp_relay_);
  client_.Send(kFlowPid, R"({"id":3,"after":"switch"})");
  ASSERT_TRUE(WaitFor([&] { return panel_.Messages(kFlowPid).size() == static_cast<size_t>(GetParam().messages + 1); }));
  EXPECT_EQ(panel_.Messages(kFlowPid).back(), R"({"id":3,"after":"switch"})");
  const Bytes captured = tcp_relay_->Recorded(test_relay::TcpRelay::Direction::kToTarget);
  ASSERT_GE(captured.size(), 12u);
  EXPECT_TRUE(IsV2(captured, kFlowPid));
  EXPECT_EQ(BigEndian(captured, 0), std::string(R"({"id":3,"after":"switch"})").size());
}

INSTANTIATE_TEST_SUITE_P(Station, V2SwitchTest, ::testing::Values(SwitchCase{1, false}, SwitchCase{2, true}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                           return info.param.flag ? std::string("AfterTwo") : std::string("AfterOne");
                         });

TEST_F(StationNetTest, PackedTwoDeliveredOneNeverSwitches) {
  Build();
  client_.Send(kFlowPid, R"({"id":1,"n":1})");
  client_.Send(kFlowPid, R"({"id":1,"n":2})");
  ASSERT_TRUE(WaitFor([&] { return panel_.Messages(kFlowPid).size() == 2; }));
  panel_.Send(kFlowPid, R"({"id":2})");
  ASSERT_TRUE(WaitFor([&] { return client_.Messages(kFlowPid).size() == 1; }));
  client_.Core([&] { client_.station->ChangeToV2Packet(false); });
  RecordFromNow(*tcp_relay_);
  client_.Send(kFlowPid, R"({"id":1,"n":3})");
  ASSERT_TRUE(WaitFor([&] { return panel_.Messages(kFlowPid).size() == 3; })) << "still V1 on both ends";
  EXPECT_FALSE(IsV2(tcp_relay_->Recorded(test_relay::TcpRelay::Direction::kToTarget), kFlowPid));
  panel_.Send(kFlowPid, R"({"id":2})");
  ASSERT_TRUE(WaitFor([&] { return client_.Messages(kFlowPid).size() == 2; }));
  RecordFromNow(*tcp_relay_);
  client_.Send(kFlowPid, R"({"id":1,"n":4})");
  ASSERT_TRUE(WaitFor([&] { return panel_.Messages(kFlowPid).size() == 4; }));
  EXPECT_FALSE(IsV2(tcp_relay_->Recorded(test_relay::TcpRelay::Direction::kToTarget), kFlowPid)) << "the counts have passed the condition";
}

TEST_F(StationNetTest, EarlyPacketsReachTheNewPortFirstAndInOrder) {
  Build();
  SwitchToV2();
  client_.Port(5000, {true, 1, -1});
  client_.Send(5000, "a");
  client_.Send(5000, "b");
  ASSERT_TRUE(WaitFor([&] { return testsupport::GrepOwnLog("No port(5000) found, stash (1) bytes data").size() == 2; }));
  panel_.Port(5000, {true, 1, -1});
  panel_.Listen(5000);
  client_.Send(5000, "c");
  ASSERT_TRUE(WaitFor([&] { return panel_.Messages(5000).size() == 3; }));
  EXPECT_EQ(panel_.Messages(5000), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(StationNetTest, SevenPacketsWithoutPortsKeepTheLastFive) {
  Build();
  SwitchToV2();
  for (uint32_t pid = 5001; pid <= 5007; ++pid) {
    client_.Port(pid, {true, 1, -1});
    client_.Send(pid, "p" + std::to_string(pid));
  }
  ASSERT_TRUE(WaitFor([&] { return testsupport::GrepOwnLog("No port(5007) found").size() == 1; }));
  EXPECT_EQ(testsupport::GrepOwnLog("too much data(>5), drop first").size(), 2u);
  for (uint32_t pid = 5001; pid <= 5007; ++pid) {
    panel_.Port(pid, {true, 1, -1});
    panel_.Listen(pid);
  }
  ASSERT_TRUE(WaitFor([&] { return panel_.Messages(5007).size() == 1; }));
  for (uint32_t pid = 5003; pid <= 5007; ++pid) {
    ASSERT_EQ(panel_.Messages(pid).size(), 1u) << pid;
    EXPECT_EQ(panel_.Messages(pid)[0], "p" + std::to_string(pid));
  }
  EXPECT_TRUE(panel_.Messages(5001).empty());
  EXPECT_TRUE(panel_.Messages(5002).empty());
}

TEST_F(StationNetTest, AfterRemovePortPacketsAreStashedAndSendsFail) {
  Build();
  SwitchToV2();
  client_.Port(5000, {true, 1, -1});
  panel_.Port(5000, {true, 1, -1});
  panel_.Listen(5000);
  client_.Send(5000, "one");
  ASSERT_TRUE(WaitFor([&] { return panel_.Messages(5000).size() == 1; }));
  panel_.Core([&] { panel_.station->RemovePort(5000); });
  client_.Send(5000, "two");
  ASSERT_TRUE(WaitFor([&] { return testsupport::GrepOwnLog("No port(5000) found, stash (3) bytes data").size() == 1; }));
  const size_t before = panel_.Results().size();
  panel_.Send(5000, "x");
  ASSERT_TRUE(WaitFor([&] { return panel_.Results().size() == before + 1; }));
  EXPECT_FALSE(panel_.Results().back());
  EXPECT_EQ(testsupport::GrepOwnLog("No port(5000) found").size(), 2u) << "the stash line and the send's warning";
  EXPECT_EQ(testsupport::GrepOwnLog("Drop 1 bytes data").size(), 1u);
}

TEST_F(StationNetTest, AnOrderlyCloseOfChannelZeroClosesTheStationDown) {
  Build();
  SwitchToV2();
  Start(std::chrono::milliseconds(0));
  const std::string core = client_.CoreThreadName();
  tcp_relay_->SetMode(test_relay::TcpRelay::Mode::kClose);
  ASSERT_TRUE(WaitFor([&] { return !client_.Closes().empty(); }));
  const std::error_code eof = asio::error::eof;
  {
    std::lock_guard<std::mutex> lock(client_.mutex);
    EXPECT_EQ(client_.closes[0], eof);
    EXPECT_EQ(client_.close_threads[0], core);
  }
  // A callback installed later hears it at once, on Core.
  std::atomic<int> late{0};
  std::string late_thread;
  client_.Core([&] {
    client_.station->SetCloseDownNotify([&](const std::error_code& ec) {
      late_thread = vexa_test::CurrentThreadName();
      late = ec == eof ? 1 : -1;
    });
  });
  ASSERT_TRUE(WaitFor([&] { return late != 0; }));
  EXPECT_EQ(late, 1);
  EXPECT_EQ(late_thread, core);
  EXPECT_EQ(testsupport::GrepOwnLog("Start repair broken line").size(), 0u) << "end-of-file is not repaired";
}

TEST_F(StationNetTest, AfterCreateMainChannelTheCloseOnlyWarns) {
  Build();
  SwitchToV2();
  Start(std::chrono::milliseconds(0));
  size_t index = 0;
  client_.Core([&] { index = client_.station->CreateMainChannel(vexa::CreateMpLine({"127.0.0.1"}, 9, 5)); });
  EXPECT_EQ(index, 2u);
  tcp_relay_->SetMode(test_relay::TcpRelay::Mode::kClose);
  ASSERT_TRUE(WaitFor([&] { return !panel_.Closes().empty(); })) << "the panel still closes down";
  ASSERT_TRUE(WaitFor([&] { return testsupport::GrepOwnLog("Warning(2) : End of file").size() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(client_.Closes().empty());
}

// A 4 MiB stream from the client to the panel over channel 0, cut by the relay.
class RepairTest : public StationPair {
 protected:
  void Stream(size_t size) {
    data_.resize(size);
    for (size_t i = 0; i < size; ++i) data_[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    client_.Port(kStreamPid, {true, 1, -1});
    panel_.Port(kStreamPid, {true, 1, -1});
    panel_.Listen(kStreamPid);
    constexpr size_t kChunk = 64 * 1024;
    for (size_t off = 0; off < size; off += kChunk) {
      client_.Send(kStreamPid, Bytes(data_.begin() + off, data_.begin() + std::min(size, off + kChunk)));
    }
  }
  void ExpectWholeStream() {
    ASSERT_TRUE(WaitFor([&] { return panel_.StreamSize(kStreamPid) >= data_.size(); }, std::chrono::seconds(30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Bytes got = panel_.Stream(kStreamPid);
    EXPECT_EQ(got.size(), data_.size()) << "every byte exactly once";
    EXPECT_TRUE(got == data_) << "in order";
    EXPECT_TRUE(client_.Closes().empty());
    EXPECT_TRUE(panel_.Closes().empty());
  }
  // "resend bytes = r" equals "local tx - remote rx" in every success line.
  static void ExpectResendArithmetic() {
    const auto lines = testsupport::GrepOwnLog("Repaire successfully");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
      auto number = [&line](const std::string& key) {
        const size_t at = line.find(key);
        return at == std::string::npos ? ~0ull : std::stoull(line.substr(at + key.size()));
      };
      EXPECT_EQ(number("resend bytes = "), number("local tx = ") - number("remote rx = ")) << line;
    }
  }
  Bytes data_;
};

TEST_F(RepairTest, BothSidesCutTheStreamArrivesWhole) {
  Build();
  SwitchToV2();
  Start(std::chrono::seconds(20));
  tcp_relay_->SetModeAfter(2 << 20, test_relay::TcpRelay::Mode::kResetBoth);
  Stream(4 << 20);
  ExpectWholeStream();
  EXPECT_EQ(testsupport::GrepOwnLog("Start repair broken line: 0").size(), 2u);
  EXPECT_EQ(testsupport::GrepOwnLog("Repair server, port = ").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Repair client, port = ").size(), 1u);
  const auto server = testsupport::GrepOwnLog("Repair server, port = ");
  const auto client = testsupport::GrepOwnLog("Repair client, port = ");
  ASSERT_EQ(server.size(), 1u);
  ASSERT_EQ(client.size(), 1u);
  EXPECT_NE(server[0].find("PanelIo"), std::string::npos) << server[0];
  EXPECT_NE(client[0].find("ClientIo"), std::string::npos) << client[0];
  ExpectResendArithmetic();
}

TEST_F(RepairTest, ClientSideCutThePanelGivesUpItsHealthyLine) {
  Build();
  SwitchToV2();
  Start(std::chrono::seconds(20));
  tcp_relay_->SetModeAfter(2 << 20, test_relay::TcpRelay::Mode::kResetClient);
  Stream(4 << 20);
  ExpectWholeStream();
  const auto starts = testsupport::GrepOwnLog("Start repair broken line: 0");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NE(starts[0].find("ClientIo"), std::string::npos) << "the client sees the break first";
  EXPECT_NE(starts[1].find("PanelIo"), std::string::npos) << "the panel follows the notify";
  for (const auto& line : testsupport::GrepOwnLog("when AsyncReceiveSome")) {
    EXPECT_EQ(line.find("PanelIo"), std::string::npos) << "the panel's line had no error: " << line;
  }
  ExpectResendArithmetic();
}

TEST_F(RepairTest, AHistoryTooShortClosesTheClientDownWith23) {
  Build();
  SwitchToV2();
  Start(std::chrono::seconds(20));
  tcp_relay_->SetMode(test_relay::TcpRelay::Mode::kSwallow);
  tcp_relay_->SetModeAfter(6 << 20, test_relay::TcpRelay::Mode::kResetBoth);
  Stream(8 << 20);
  ASSERT_TRUE(WaitFor([&] { return !client_.Closes().empty(); }, std::chrono::seconds(30)));
  EXPECT_EQ(client_.Closes()[0], vexa::make_error_code(vexa::Errc::kNotEnoughHistory));
  EXPECT_EQ(client_.Closes()[0].message(), "No enough history data to resend when reconnect");
  EXPECT_GE(testsupport::GrepOwnLog("queue: false, line: false").size() +
                testsupport::GrepOwnLog("queue: true, line: false").size(),
            1u);
}

}  // namespace
}  // namespace station_test
