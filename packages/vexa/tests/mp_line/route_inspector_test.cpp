// RouteInspector: probes captured in memory, io run by the test.
#include "vexa/network/line/route_inspector.h"

#include <gtest/gtest.h>

#include <tuple>

#include "testsupport/log_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vexa::RouteInspector;

struct SentProbe {
  Bytes d;
  std::string ip;
  uint16_t port;
};

uint32_t Le(const Bytes& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

Bytes Probe(uint32_t id, uint32_t kind, uint32_t seq, uint32_t ts) {
  Bytes d;
  for (uint32_t v : {id, kind, seq, ts})
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return d;
}

constexpr uint32_t kRouteConv = 0xABCD1234;
constexpr uint32_t kId = kRouteConv & 0xFFFF;

class RouteInspectorTest : public ::testing::Test {
 protected:
  std::unique_ptr<RouteInspector> Make() {
    auto r = std::make_unique<RouteInspector>(io_, static_cast<uint16_t>(kRouteConv), std::chrono::milliseconds(20));
    r->SetOutput([this](const Bytes& d, const std::string& ip, uint16_t port) { sent_.push_back({d, ip, port}); });
    return r;
  }
  // Runs ticks until n pings have gone to the route.
  void RunPings(const std::string& ip, uint16_t port, size_t n) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Pings(ip, port).size() < n && std::chrono::steady_clock::now() < end) {
      io_.restart();
      io_.run_one_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(Pings(ip, port).size(), n);
  }
  std::vector<Bytes> Pings(const std::string& ip, uint16_t port) {
    std::vector<Bytes> out;
    for (const auto& s : sent_)
      if (s.ip == ip && s.port == port && Le(s.d, 4) == RouteInspector::kPing) out.push_back(s.d);
    return out;
  }
  asio::io_context io_;
  std::vector<SentProbe> sent_;
};

TEST_F(RouteInspectorTest, PingLayoutAndAnswerToPeerPing) {
  auto r = Make();
  r->AddRoute("127.0.0.1", 7000, true);
  RunPings("127.0.0.1", 7000, 3);
  auto pings = Pings("127.0.0.1", 7000);
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(pings[i].size(), 16u);
    EXPECT_EQ(Bytes(pings[i].begin(), pings[i].begin() + 8), (Bytes{0x34, 0x12, 0, 0, 0x00, 0x00, 0x02, 0x00}));
    EXPECT_EQ(Le(pings[i], 8), i + 1);
  }
  sent_.clear();
  Bytes peer = Probe(kId, RouteInspector::kPing, 77, 12345);
  EXPECT_TRUE(r->Input("127.0.0.1", 7000, peer));
  ASSERT_EQ(sent_.size(), 1u);
  Bytes pong = peer;
  pong[6] = 0x03;
  EXPECT_EQ(sent_[0].d, pong);
  // 8 to 15 bytes: consumed, no answer.
  sent_.clear();
  EXPECT_TRUE(r->Input("127.0.0.1", 7000, Bytes(peer.begin(), peer.begin() + 12)));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(RouteInspectorTest, SamplesTable) {
  auto r = Make();
  r->AddRoute("127.0.0.1", 7000, true);
  RunPings("127.0.0.1", 7000, 2);
  // Ping 1 unanswered when ping 2 went out: slot 0 holds 500.
  EXPECT_EQ(r->SamplesOf("127.0.0.1", 7000)[0], 500);
  // A pong for ping 1 (older) is ignored.
  auto pings = Pings("127.0.0.1", 7000);
  Bytes old = pings[0];
  old[6] = 0x03;
  r->Input("127.0.0.1", 7000, old);
  EXPECT_EQ(r->SamplesOf("127.0.0.1", 7000)[1], 0);
  // A crafted pong 70,000 ms old stores 70,000 mod 65,536.
  Bytes latest = Pings("127.0.0.1", 7000).back();
  uint32_t seq = Le(latest, 8);
  uint32_t index = (seq - 1) % 20;
  Bytes crafted = Probe(kId, RouteInspector::kPong, seq, Le(latest, 12) - 70000);
  r->Input("127.0.0.1", 7000, crafted);
  uint16_t got = r->SamplesOf("127.0.0.1", 7000)[index];
  EXPECT_GE(got, 4464);
  EXPECT_LE(got, 4464 + 50);
}

TEST_F(RouteInspectorTest, LearntRouteIsNotEligibleBeforeItsPong) {
  auto r = Make();
  EXPECT_EQ(r->ChooseBestRoute(), (std::pair<std::string, uint16_t>{"", 0}));
  EXPECT_FALSE(testsupport::GrepOwnLog("Path inspectors is empty").empty());
  EXPECT_TRUE(r->Input("127.0.0.3", 7001, Probe(kId, RouteInspector::kPing, 1, 1)));
  EXPECT_EQ(r->RouteCount(), 1u);
  EXPECT_EQ(r->ChooseBestRoute(), (std::pair<std::string, uint16_t>{"", 0}));
  // A pong before the route's first ping answers nothing.
  EXPECT_TRUE(r->Input("127.0.0.3", 7001, Probe(kId, RouteInspector::kPong, 0, 1)));
  EXPECT_EQ(r->ChooseBestRoute(), (std::pair<std::string, uint16_t>{"", 0}));
  EXPECT_EQ(r->SamplesOf("127.0.0.3", 7001)[0], 0);
  RunPings("127.0.0.3", 7001, 1);
  Bytes pong = Pings("127.0.0.3", 7001).back();
  pong[6] = 0x03;
  r->Input("127.0.0.3", 7001, pong);
  EXPECT_EQ(r->ChooseBestRoute(), (std::pair<std::string, uint16_t>{"127.0.0.3", 7001}));
}

TEST_F(RouteInspectorTest, BestRouteHasLowestSumTiesToFirstAdded) {
  auto r = Make();
  r->AddRoutes({"127.0.0.1", "127.0.0.2"}, 7000, true);
  EXPECT_EQ(r->ChooseBestRoute().first, "127.0.0.1");
  // Only the second route answers; the first collects 500 per tick.
  for (size_t n = 1; n <= 3; ++n) {
    RunPings("127.0.0.2", 7000, n);
    Bytes pong = Pings("127.0.0.2", 7000).back();
    pong[6] = 0x03;
    r->Input("127.0.0.2", 7000, pong);
  }
  RunPings("127.0.0.1", 7000, 4);
  EXPECT_EQ(r->ChooseBestRoute(), (std::pair<std::string, uint16_t>{"127.0.0.2", 7000}));
}

TEST_F(RouteInspectorTest, ForeignAndUnknownDatagramsAreLeftAndAddNoRoute) {
  auto r = Make();
  r->AddRoute("127.0.0.1", 7000, true);
  const std::tuple<const char*, Bytes, bool> cases[] = {
      {"short", Bytes{0x34, 0x12, 0, 0, 0, 0, 2}, false},
      {"other id", Probe(kId + 1, RouteInspector::kPing, 1, 1), false},
      {"unknown kind", Probe(kId, 0x00010000, 1, 1), false},
      {"end from unknown sender", Probe(kId, RouteInspector::kEnd, 0, 0), true},
  };
  for (const auto& [what, d, consumed] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(r->Input("127.0.0.9", 9, d), consumed);
    EXPECT_EQ(r->RouteCount(), 1u);
    EXPECT_FALSE(r->Eof());
  }
  EXPECT_TRUE(r->Input("127.0.0.1", 7000, Probe(kId, RouteInspector::kEnd, 0, 0)));
  EXPECT_TRUE(r->Eof());
}

TEST_F(RouteInspectorTest, DestructionSendsEndFiveTimesNewestRouteFirst) {
  auto r = Make();
  r->AddRoute("127.0.0.1", 7000, true);
  r->AddRoute("127.0.0.2", 7000, true);
  sent_.clear();
  r.reset();
  ASSERT_EQ(sent_.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(sent_[i].d, Probe(kId, RouteInspector::kEnd, 0, 0));
    EXPECT_EQ(sent_[i].ip, i < 5 ? "127.0.0.2" : "127.0.0.1");
  }
  io_.restart();
  io_.run_for(std::chrono::milliseconds(50));
  EXPECT_EQ(sent_.size(), 10u);
}

}  // namespace
