// AddressMonitor: notify/ack datagrams captured in memory, io run by the test.
#include "vexa/network/line/address_monitor.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/net/interface_addresses.h"
#include "testsupport/log_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vexa::AddressMonitor;

constexpr uint32_t kConv = 0x01020304;

uint32_t Ts(const Bytes& d) { return d[8] | d[9] << 8 | d[10] << 16 | static_cast<uint32_t>(d[11]) << 24; }

Bytes MonitorMsg(uint32_t conv, uint32_t kind, uint32_t ts, uint32_t port, Bytes tail = {}) {
  Bytes d;
  for (uint32_t v : {conv, kind, ts, port})
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
  d.insert(d.end(), tail.begin(), tail.end());
  return d;
}

class AddressMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SimulatedAddressSource().SetOpenFails(false);
    platform::SimulatedAddressSource().Set(
        {{"eth1", "203.0.113.7", true}, {"eth0", "198.51.100.1", true}, {"eth2", "bogus", true}});
  }
  std::unique_ptr<AddressMonitor> Make(std::chrono::milliseconds resend = std::chrono::milliseconds(200)) {
    auto m = std::make_unique<AddressMonitor>(io_, kConv, 7390, platform::MakeInterfaceAddresses("simulated"),
                                              resend);
    m->SetOutput([this](const Bytes& d) { out_.push_back(d); });
    m->SetNotify([this](const std::vector<std::string>& ips, uint16_t port) { notes_.push_back({ips, port}); });
    return m;
  }
  void RunUntil(size_t outputs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out_.size() < outputs && std::chrono::steady_clock::now() < end) {
      io_.restart();
      io_.run_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(out_.size(), outputs);
  }
  void RunFor(std::chrono::milliseconds d) {
    io_.restart();
    io_.run_for(d);
  }

  asio::io_context io_;
  std::vector<Bytes> out_;
  std::vector<std::pair<std::vector<std::string>, uint16_t>> notes_;
};

TEST_F(AddressMonitorTest, NotifyLayoutFollowsInterfaceNameOrder) {
  auto m = Make();
  RunUntil(1);
  const Bytes& d = out_[0];
  ASSERT_EQ(d.size(), 28u);
  Bytes expect = MonitorMsg(kConv, 0x00040000, Ts(d), 7390, {0xC6, 0x33, 0x64, 0x01, 0xCB, 0x00, 0x71, 0x07, 0, 0, 0, 0});
  EXPECT_EQ(d, expect);
  EXPECT_EQ(Bytes(d.begin(), d.begin() + 8), (Bytes{0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x04, 0x00}));
  EXPECT_EQ(Bytes(d.begin() + 12, d.begin() + 16), (Bytes{0xDE, 0x1C, 0x00, 0x00}));
  EXPECT_EQ(
      testsupport::GrepOwnLog("Local address changed: eth0 = 198.51.100.1, eth1 = 203.0.113.7, eth2 = bogus").size(),
      1u);
}

TEST_F(AddressMonitorTest, ResendsUntilAckOfThatTs) {
  auto m = Make(std::chrono::milliseconds(20));
  RunUntil(3);
  uint32_t ts = Ts(out_[0]);
  for (const auto& d : out_) EXPECT_EQ(d, out_[0]);
  // An older ts does not stop the resend.
  EXPECT_TRUE(m->Input("127.0.0.1", 1, MonitorMsg(kConv, 0x00050000, ts - 1, 7390)));
  size_t n = out_.size();
  RunUntil(n + 2);
  EXPECT_TRUE(m->Input("127.0.0.1", 1, MonitorMsg(kConv, 0x00050000, ts, 7390)));
  n = out_.size();
  RunFor(std::chrono::milliseconds(100));
  EXPECT_EQ(out_.size(), n);
}

TEST_F(AddressMonitorTest, SecondChangeReplacesPendingNotify) {
  auto m = Make(std::chrono::milliseconds(30));
  RunUntil(1);
  uint32_t first = Ts(out_[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  platform::SimulatedAddressSource().Set({{"eth0", "198.51.100.2", true}});
  platform::SimulatedAddressSource().Announce(platform::AddressEvent::kChanged);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Ts(out_.back()) == first && std::chrono::steady_clock::now() < end) RunFor(std::chrono::milliseconds(5));
  const Bytes second = out_.back();
  ASSERT_NE(Ts(second), first);
  EXPECT_EQ(second.size(), 20u);
  // The ack of the first ts leaves the second one resending.
  m->Input("127.0.0.1", 1, MonitorMsg(kConv, 0x00050000, first, 7390));
  size_t n = out_.size();
  RunUntil(n + 2);
  for (size_t i = n; i < out_.size(); ++i) EXPECT_EQ(out_[i], second);
}

TEST_F(AddressMonitorTest, DestroyWithResendPendingSendsNothingMore) {
  auto m = Make(std::chrono::milliseconds(20));
  RunUntil(1);
  m.reset();
  size_t n = out_.size();
  RunFor(std::chrono::milliseconds(80));
  EXPECT_EQ(out_.size(), n);
}

TEST_F(AddressMonitorTest, PeerNotifyTable) {
  auto m = Make();
  RunUntil(1);
  m->SetOutput([this](const Bytes& d) { out_.push_back(d); });
  struct Step {
    const char* what;
    Bytes datagram;
    bool consumed;
    bool acked;
    int notes;  // notify calls so far
  };
  const Bytes addr2 = {198, 51, 100, 9, 203, 0, 113, 1};
  const Step steps[] = {
      {"first ts 0 counts as a repeat", MonitorMsg(kConv, 0x00040000, 0, 5000, addr2), true, true, 0},
      {"new ts", MonitorMsg(kConv, 0x00040000, 7, 5000, addr2), true, true, 1},
      {"repeat", MonitorMsg(kConv, 0x00040000, 7, 5000, addr2), true, true, 1},
      {"no addresses", MonitorMsg(kConv, 0x00040000, 8, 5001), true, true, 2},
      {"trailing bytes", MonitorMsg(kConv, 0x00040000, 9, 5002, {10, 0, 0, 1, 1, 2, 3}), true, true, 3},
      {"short notify", Bytes{4, 3, 2, 1, 0, 0, 4, 0, 1, 2, 3}, true, false, 3},
      {"short ack", Bytes{4, 3, 2, 1, 0, 0, 5, 0, 1}, true, false, 3},
      {"under 8 bytes", Bytes{4, 3, 2, 1, 0, 0, 4}, false, false, 3},
      {"other conv", MonitorMsg(kConv + 1, 0x00040000, 10, 1, addr2), false, false, 3},
      {"other kind", MonitorMsg(kConv, 0x00020000, 10, 1, addr2), false, false, 3},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    out_.clear();
    EXPECT_EQ(m->Input("127.0.0.5", 4000, s.datagram), s.consumed);
    if (s.acked) {
      ASSERT_EQ(out_.size(), 1u);
      Bytes ack(s.datagram.begin(), s.datagram.begin() + 16);
      ack[6] = 0x05;
      EXPECT_EQ(out_[0], ack);
    } else {
      EXPECT_TRUE(out_.empty());
    }
    EXPECT_EQ(notes_.size(), static_cast<size_t>(s.notes));
  }
  ASSERT_EQ(notes_.size(), 3u);
  EXPECT_EQ(notes_[0].first, (std::vector<std::string>{"198.51.100.9", "203.0.113.1"}));
  EXPECT_EQ(notes_[0].second, 5000);
  EXPECT_TRUE(notes_[1].first.empty());
  EXPECT_EQ(notes_[1].second, 5001);
  EXPECT_EQ(notes_[2].first, (std::vector<std::string>{"10.0.0.1"}));
  EXPECT_EQ(testsupport::GrepOwnLog("Remote address chanegd, 198.51.100.9, 203.0.113.1").size(), 1u);
}

}  // namespace
