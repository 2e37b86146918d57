// Station parts without sockets: the pid generator, the stash, the matcher,
// the traversal proxy, and a station over scripted lines.
#include <cstddef>

#include <asio/io_context.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "../test_util.h"
#include "fake_line.h"
#include "testsupport/log_file.h"
#include "vexa/executor/executor.h"
#include "vexa/network/channel/channel.h"
#include "vexa/data/packet/vexa_packet.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/id_generator.h"
#include "vexa/network/station/matcher.h"
#include "vexa/network/station/port_proxy.h"
#include "vexa/network/station/stash.h"
#include "vexa/network/station/station.h"
#include "vexa/network/station/traversal_proxy.h"

namespace {

using station_test::FakeLine;
using station_test::FakeLineState;
using Bytes = std::vector<uint8_t>;

std::shared_ptr<Bytes> Data(const std::string& s) { return std::make_shared<Bytes>(s.begin(), s.end()); }
std::string TextOf(const std::shared_ptr<Bytes>& b) { return b ? std::string(b->begin(), b->end()) : "<null>"; }

TEST(IdGenerator, SmallRangeIssuesEveryValueThenForgetsTheOldestQuarter) {
  vexa::IdGenerator<uint32_t, 1, 8> generator;
  std::vector<uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(generator.Generate());
  EXPECT_EQ(std::set<uint32_t>(first.begin(), first.end()), (std::set<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(generator.IssuedCount(), 6u) << "the oldest two are forgotten";
  // Only the two forgotten values can come next.
  std::set<uint32_t> next{generator.Generate(), generator.Generate()};
  EXPECT_EQ(next, (std::set<uint32_t>{first[0], first[1]}));
  for (int i = 0; i < 1000; ++i) {
    const uint32_t id = generator.Generate();
    EXPECT_GE(id, 1u);
    EXPECT_LE(id, 8u);
  }
}

TEST(Stash, KeepsFiveOverAllPidsAndGivesTheOldestOfAPidFirst) {
  vexa::Stash stash;
  for (uint32_t pid = 1; pid <= 7; ++pid) stash.Put(pid, Data("p" + std::to_string(pid)));
  EXPECT_EQ(testsupport::GrepOwnLog("too much data(>5), drop first").size(), 2u);
  EXPECT_EQ(stash.Size(), 5u);
  EXPECT_EQ(stash.TakeFirst(1), nullptr);
  EXPECT_EQ(stash.TakeFirst(2), nullptr);
  stash.TakeFirst(3);
  stash.Put(4, Data("again"));
  EXPECT_EQ(TextOf(stash.TakeFirst(4)), "p4");
  EXPECT_EQ(TextOf(stash.TakeFirst(4)), "again");
  EXPECT_EQ(stash.TakeFirst(4), nullptr);
}

struct MatchCase {
  const char* name;
  std::vector<int> kinds;  // FakeLineState::Kind, or -1 for an empty slot
  bool route;
  vexa::v1::Requirement requirement;
  std::vector<size_t> expected;
};

// The case's name in GoogleTest's listing.

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatcherTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatcherTable, Ranks) {
  const MatchCase& c = GetParam();
  asio::io_context io;
  std::vector<std::unique_ptr<vexa::Channel>> channels;
  for (int kind : c.kinds) {
    if (kind < 0) {
      channels.emplace_back();
      continue;
    }
    auto state = std::make_shared<FakeLineState>(static_cast<FakeLineState::Kind>(kind));
    state->route = c.route;
    channels.push_back(std::make_unique<vexa::Channel>(io, std::make_unique<FakeLine>(state), nullptr, nullptr));
  }
  vexa::Matcher matcher(channels);
  EXPECT_EQ(matcher.MatchAvailableChannels(c.requirement), c.expected);
  EXPECT_EQ(matcher.MatchBestChannel(c.requirement), c.expected.empty() ? vexa::Matcher::kNone : c.expected.front());
}

constexpr int kT = FakeLineState::kTcp;
constexpr int kU = FakeLineState::kUdp;
constexpr int kM = FakeLineState::kMultipath;

INSTANTIATE_TEST_SUITE_P(
    Station, MatcherTable,
    ::testing::Values(MatchCase{"AnyChannel", {kT, kU, kM}, true, {false, 0, -1}, {2, 1, 0}},
                      MatchCase{"IndexBeyondTheSlots", {kT, kU, kM}, true, {false, 0, 7}, {2, 1, 0}},
                      MatchCase{"NegativeIndex", {kT, kU, kM}, true, {false, 0, -2}, {2, 1, 0}},
                      MatchCase{"NamedUdpForReliableIsUnscored", {kT, kU}, true, {true, 0, 1}, {1}},
                      MatchCase{"ReliableOnUdpAndRoutelessMultipath", {kU, kM}, false, {true, 0, -1}, {}},
                      MatchCase{"EqualScoresKeepIndexOrder", {kT, kU, kM, kT}, false, {true, 0, -1}, {0, 3}},
                      MatchCase{"UnreliableWithoutRoute", {kT, kU, kM}, false, {false, 0, -1}, {1, 0}},
                      MatchCase{"EmptySlotIsSkipped", {kT, -1, kU}, true, {false, 0, -1}, {2, 0}}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

struct CountingTraversal : vexa::v1::ITraversal {
  struct Calls {
    uint16_t local = 0;
    uint16_t remote = 0;
    bool started = false;
    int checks = 0;
  };
  explicit CountingTraversal(std::shared_ptr<Calls> c) : calls(std::move(c)) {}
  void SetPort(uint16_t l, uint16_t r) override {
    calls->local = l;
    calls->remote = r;
  }
  void Startup(asio::io_context&, std::function<void(const std::vector<uint8_t>&)> output) override {
    calls->started = static_cast<bool>(output);
  }
  bool Check(const std::vector<uint8_t>& bytes) override {
    ++calls->checks;
    return !bytes.empty() && bytes[0] == 'T';
  }
  std::shared_ptr<Calls> calls;
};

TEST(TraversalProxy, NullStaysNull) {
  EXPECT_EQ(vexa::TraversalProxy::Create(nullptr, std::make_shared<bool>(false)), nullptr);
}

TEST(TraversalProxy, ForwardsAndSetsTheFlagWhenThePeerIsKnown) {
  asio::io_context io;
  auto calls = std::make_shared<CountingTraversal::Calls>();
  auto flag = std::make_shared<bool>(false);
  auto proxy = vexa::TraversalProxy::Create(std::make_unique<CountingTraversal>(calls), flag);
  ASSERT_TRUE(proxy);
  proxy->SetPort(4000, 0);
  proxy->Startup(io, [](const std::vector<uint8_t>&) {});
  EXPECT_EQ(calls->local, 4000);
  EXPECT_TRUE(calls->started);
  EXPECT_FALSE(proxy->Check(Bytes{'x'}));
  EXPECT_FALSE(*flag) << "no remote port and not a traversal packet";
  EXPECT_TRUE(proxy->Check(Bytes{'T'}));
  EXPECT_TRUE(*flag);
  EXPECT_EQ(calls->checks, 2);

  auto known = std::make_shared<bool>(false);
  auto other = vexa::TraversalProxy::Create(std::make_unique<CountingTraversal>(calls), known);
  other->SetPort(4000, 4001);
  EXPECT_EQ(calls->remote, 4001);
  EXPECT_FALSE(other->Check(Bytes{'x'}));
  EXPECT_TRUE(*known) << "a remote port given to SetPort";
}

// A station on an executor's Core thread, with a test Life for proxy results.
class StationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    executor_->Exec("test", [this] { station_ = std::make_shared<vexa::Station>(); });
  }
  void TearDown() override {
    executor_->Exec("test", [this] {
      proxies_.clear();
      station_.reset();
    });
    executor_.reset();
  }
  template <typename F>
  void OnCore(F f) {
    executor_->Exec("test", std::function<void()>(f));
  }
  std::shared_ptr<vexa::PortProxy> Port(uint32_t pid, vexa::v1::Requirement requirement) {
    std::shared_ptr<vexa::PortProxy> proxy;
    OnCore([&] { proxy = station_->CreatePort(pid, vexa::v1::Executor::GetCoreContext(), requirement); });
    proxies_.push_back(proxy);
    return proxy;
  }
  // Sends on Core and waits for the completion.
  bool SendAndWait(const std::shared_ptr<vexa::PortProxy>& proxy, const std::string& text) {
    std::atomic<int> result{-1};
    OnCore([&] { proxy->Send(Bytes(text.begin(), text.end()), &life_, [&](bool ok) { result = ok ? 1 : 0; }); });
    EXPECT_TRUE(vexa_test::WaitFor([&] { return result.load() >= 0; }));
    return result == 1;
  }

  vexa::v1::Life life_;
  std::unique_ptr<vexa::v1::Executor> executor_ = std::make_unique<vexa::v1::Executor>("Vexa");
  std::shared_ptr<vexa::Station> station_;
  std::vector<std::shared_ptr<vexa::PortProxy>> proxies_;
};

TEST_F(StationTest, PidsAreNewAndAbove1023) {
  std::unordered_set<uint32_t> seen;
  bool low = false;
  executor_->Io("test", [&] {
    for (int i = 0; i < 100000; ++i) {
      const uint32_t pid = station_->GeneratePid();
      low = low || pid < 1024;
      seen.insert(pid);
    }
  });
  EXPECT_FALSE(low);
  EXPECT_EQ(seen.size(), 100000u);
}

TEST_F(StationTest, OnlyChannelsZeroAndOneByIndex) {
  bool created = true;
  OnCore([&] {
    created = station_->CreateChannel(2, std::make_unique<FakeLine>(std::make_shared<FakeLineState>(FakeLineState::kTcp)));
  });
  EXPECT_FALSE(created);
  EXPECT_TRUE(testsupport::GrepOwnLog("CreateChannel").empty()) << "nothing is logged";
}

TEST_F(StationTest, NoChannelAnswersAnEmptyEndpoint) {
  vexa::Station::Endpoint local{"x", 1};
  OnCore([&] { local = station_->GetLocalEndpoint(); });
  EXPECT_EQ(local, (vexa::Station::Endpoint{"", 0}));
  EXPECT_EQ(testsupport::GrepOwnLog("No channel with index = 0").size(), 1u);
}

TEST_F(StationTest, MainChannelMovesToTheMultipathLine) {
  size_t index = 0;
  vexa::Station::Endpoint main_local, main_remote, local1, remote1, local0;
  OnCore([&] {
    ASSERT_TRUE(station_->CreateChannel(
        0, std::make_unique<FakeLine>(std::make_shared<FakeLineState>(FakeLineState::kTcp, 1500))));
    auto mp = vexa::CreateMpLine({"127.0.0.1"}, 9, 77);
    ASSERT_TRUE(mp);
    index = station_->CreateMainChannel(std::move(mp));
    main_local = station_->GetLocalEndpoint();
    main_remote = station_->GetRemoteEndpoint();
    local1 = station_->GetLocalEndpoint(1);
    remote1 = station_->GetRemoteEndpoint(1);
    local0 = station_->GetLocalEndpoint(0);
  });
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Main channel index change to 1").size(), 1u);
  EXPECT_EQ(main_remote, remote1);
  EXPECT_EQ(main_local, local1);
  EXPECT_NE(main_local, local0);
  EXPECT_EQ(local0, (vexa::Station::Endpoint{"127.0.0.1", 1500}));
}

TEST_F(StationTest, NoSuitableChannelAnswersFalse) {
  OnCore([&] {
    station_->CreateChannel(1, std::make_unique<FakeLine>(std::make_shared<FakeLineState>(FakeLineState::kUdp)));
  });
  auto proxy = Port(4242, {true, 0, -1});
  EXPECT_FALSE(SendAndWait(proxy, "reliable"));
  EXPECT_EQ(testsupport::GrepOwnLog("[4242] No suitable channel to send data").size(), 1u);
}

// A batch with no channel to take it fails once and logs each buffer, as
// separate sends do.
TEST_F(StationTest, NoSuitableChannelFailsABatchOnceAndLogsEachBuffer) {
  OnCore([&] {
    station_->CreateChannel(1, std::make_unique<FakeLine>(std::make_shared<FakeLineState>(FakeLineState::kUdp)));
  });
  auto proxy = Port(4243, {true, 0, -1});
  std::atomic<int> calls{0};
  std::atomic<int> failed{0};
  OnCore([&] {
    proxy->SendBatch(vexa_test::Batch({"one", "two", "three"}), &life_, [&](bool ok) {
      ++calls;
      if (!ok) ++failed;
    });
  });
  EXPECT_TRUE(vexa_test::WaitFor([&] { return calls.load() > 0; }));
  OnCore([] {});
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(failed.load(), 1);
  EXPECT_EQ(testsupport::GrepOwnLog("[4243] No suitable channel to send data").size(), 3u);
}

TEST_F(StationTest, AScoreThatDropsMovesTheNextSendToTheNextChannel) {
  auto a = std::make_shared<FakeLineState>(FakeLineState::kTcp, 1100);
  auto b = std::make_shared<FakeLineState>(FakeLineState::kTcp, 1200);
  a->forced_score = 80;
  b->forced_score = 50;
  OnCore([&] {
    for (auto& state : {a, b}) {
      station_->CreateChannel(std::make_unique<FakeLine>(state),
                              std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict), nullptr);
    }
  });
  auto proxy = Port(5000, {true, 1, -1});
  EXPECT_TRUE(SendAndWait(proxy, "first"));
  a->forced_score = 0;
  EXPECT_TRUE(SendAndWait(proxy, "second"));
  size_t wa = 0, wb = 0;
  executor_->Io("test", [&] {
    wa = a->writes.size();
    wb = b->writes.size();
  });
  EXPECT_EQ(wa, 1u);
  EXPECT_EQ(wb, 1u);
}

TEST_F(StationTest, ANamedChannelBeyondTheSlotsIsRankedByScore) {
  auto udp = std::make_shared<FakeLineState>(FakeLineState::kUdp, 1100);
  auto tcp = std::make_shared<FakeLineState>(FakeLineState::kTcp, 1200);
  OnCore([&] {
    for (auto& state : {tcp, udp}) {
      station_->CreateChannel(std::make_unique<FakeLine>(state),
                              std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict), nullptr);
    }
  });
  auto proxy = Port(5001, {false, 0, 5});
  EXPECT_TRUE(SendAndWait(proxy, "x"));
  size_t wu = 0;
  executor_->Io("test", [&] { wu = udp->writes.size(); });
  EXPECT_EQ(wu, 1u) << "unreliable data goes to the UDP line";
}

// A channel over a scripted line whose reads the test feeds as V2 packets.
class StationLinkTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    OnCore([&] {
      station_->CreateChannel(std::make_unique<FakeLine>(line_),
                              std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kLenient), nullptr);
    });
  }
  void Arrive(uint32_t pid, const std::string& text) {
    executor_->Io("test", [&] {
      vexa::VexaV2PacketHelper helper;
      auto reader = std::move(line_->reader);
      ASSERT_TRUE(reader);
      reader({}, 0, helper.Pack(pid, Bytes(text.begin(), text.end())));
    });
  }
  std::shared_ptr<FakeLineState> line_ = std::make_shared<FakeLineState>(FakeLineState::kTcp);
};

TEST_F(StationLinkTest, DestroyedProxyGivesItsPidBack) {
  for (bool life_ended : {false, true}) {
    const uint32_t pid = life_ended ? 78 : 77;
    const std::string id = std::to_string(pid);
    std::shared_ptr<vexa::PortProxy> proxy;
    auto life = std::make_unique<vexa::v1::Life>();
    OnCore([&] {
      proxy = station_->CreatePort(pid, vexa::v1::Executor::GetCoreContext(), {true, 0, -1});
      proxy->SetStation(station_);
      proxy->Recv(life.get(), [](std::vector<Bytes>&&) {});
    });
    Arrive(pid, "before");
    if (life_ended) life.reset();
    OnCore([&] { proxy.reset(); });
    const int proxy_line = vexa_test::LogIndex("PortProxy " + id + " closed");
    const int port_line = vexa_test::LogIndex("Port " + id + " closed");
    ASSERT_GE(proxy_line, 0);
    ASSERT_GE(port_line, 0);
    EXPECT_LT(proxy_line, port_line);
    Arrive(pid, "after");
    EXPECT_EQ(testsupport::GrepOwnLog("No port(" + id + ") found, stash (5) bytes data").size(), 1u);
  }
}

TEST_F(StationLinkTest, StationGoneFirstStillReleasesThePort) {
  std::shared_ptr<vexa::PortProxy> proxy;
  OnCore([&] {
    proxy = station_->CreatePort(79, vexa::v1::Executor::GetCoreContext(), {true, 0, -1});
    proxy->SetStation(station_);
    station_.reset();
  });
  EXPECT_TRUE(testsupport::GrepOwnLog("Port 79 closed").empty()) << "the proxy still holds it";
  OnCore([&] { proxy.reset(); });
  EXPECT_EQ(testsupport::GrepOwnLog("Port 79 closed").size(), 1u);
}

// A receive handler that holds the pipe's thread past the unit's threshold is
// reported like any other stuck task of that unit.
class StationWatchTest : public StationLinkTest {
 protected:
  void SetUp() override {
    vexa::v1::ExecutorTimings timings;
    timings.io_threshold = std::chrono::milliseconds(300);
    timings.core_threshold = std::chrono::milliseconds(300);
    executor_ = std::make_unique<vexa::v1::Executor>("Vexa", timings);
    StationLinkTest::SetUp();
  }
};

TEST_F(StationWatchTest, StuckReceiveHandlerIsReportedAsACoreBlock) {
  std::shared_ptr<vexa::PortProxy> proxy;
  std::atomic<int> batches{0};
  OnCore([&] {
    proxy = station_->CreatePort(81, vexa::v1::Executor::GetCoreContext(), {true, 0, -1});
    proxy->SetStation(station_);
    proxy->Recv(&life_, [&](std::vector<Bytes>&&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(900));
      ++batches;
    });
  });
  Arrive(81, "slow");
  ASSERT_TRUE(vexa_test::WaitFor([&] { return batches.load() == 1; }));
  EXPECT_EQ(testsupport::GrepOwnLog("Task from [vexa::PortProxy::Handoff] is not complete in 300 ms").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("core work unit is blocked for 300ms").size(), 1u);
  OnCore([&] { proxy.reset(); });
}

}  // namespace
