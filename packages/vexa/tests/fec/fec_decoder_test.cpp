#include "vexa/modules/fec/fec_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "fec_test_util.h"

namespace {

struct Arrival {
  uint32_t group;
  uint8_t index;
};

struct Delivery {
  uint32_t group;
  uint8_t index;
  bool padded;  // delivered through recovery: zero-padded to the group's longest payload
};

struct LogCount {
  std::string text;
  size_t count;
};

struct Scenario {
  const char* name;
  uint8_t k;
  std::vector<Arrival> arrivals;
  std::vector<size_t> delivered_after;  // deliveries so far, after each arrival
  std::vector<Delivery> deliveries;
  std::vector<LogCount> logs;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Payload of data packet i of group g: its own length and bytes.
std::vector<uint8_t> PayloadOf(uint32_t g, uint8_t i) {
  std::vector<uint8_t> p(10 + 20 * i + g);
  for (size_t b = 0; b < p.size(); ++b) p[b] = static_cast<uint8_t>(g * 31 + i * 7 + b + 1);
  return p;
}

class FecDecoderScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(FecDecoderScenarioTest, Deliveries) {
  const Scenario& s = GetParam();
  std::map<uint32_t, std::array<vexa::FecPacket, 5>> groups;
  std::map<uint32_t, size_t> longest;
  auto group_of = [&](uint32_t g) -> std::array<vexa::FecPacket, 5>& {
    auto it = groups.find(g);
    if (it == groups.end()) {
      std::vector<std::vector<uint8_t>> payloads;
      for (uint8_t i = 0; i < s.k; ++i) {
        payloads.push_back(PayloadOf(g, i));
        longest[g] = std::max(longest[g], payloads.back().size());
      }
      it = groups.emplace(g, fectest::BuildGroup(g, s.k, payloads)).first;
    }
    return it->second;
  };
  std::vector<size_t> before;
  for (const auto& l : s.logs) before.push_back(fectest::CountLog(l.text));

  std::vector<std::vector<uint8_t>> out;
  vexa::FecDecoder decoder([&out](const std::vector<uint8_t>& payload) { out.push_back(payload); });
  ASSERT_EQ(s.arrivals.size(), s.delivered_after.size());
  for (size_t a = 0; a < s.arrivals.size(); ++a) {
    vexa::FecPacket packet = group_of(s.arrivals[a].group)[s.arrivals[a].index];
    decoder.Feed(std::move(packet));
    EXPECT_EQ(out.size(), s.delivered_after[a]) << "after arrival " << a;
  }
  ASSERT_EQ(out.size(), s.deliveries.size());
  for (size_t d = 0; d < s.deliveries.size(); ++d) {
    const Delivery& e = s.deliveries[d];
    std::vector<uint8_t> expected = PayloadOf(e.group, e.index);
    if (e.padded) {
      group_of(e.group);
      expected.resize(longest[e.group]);
    }
    EXPECT_EQ(out[d], expected) << "delivery " << d << " (group " << e.group << ", index " << int(e.index) << ")";
  }
  for (size_t l = 0; l < s.logs.size(); ++l) {
    EXPECT_EQ(fectest::CountLog(s.logs[l].text) - before[l], s.logs[l].count) << s.logs[l].text;
  }
}

const std::string kStage = "Stage a packet";
const std::string kDuplicate = "Duplicate packet, dropped";
const std::string kUnrecoverable = "lost and cannot be recovered";

const Scenario kScenarios[] = {
    {"AllInOrder",
     3,
     {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}},
     {1, 2, 3, 3, 3, 4, 5, 6, 6, 6},
     {{1, 0, false}, {1, 1, false}, {1, 2, false}, {2, 0, false}, {2, 1, false}, {2, 2, false}},
     {{kStage, 0}, {kDuplicate, 0}, {kUnrecoverable, 0}, {") lost", 0}}},
    {"OneDataLostRecoveredAtFirstParity",
     3,
     {{1, 0}, {1, 2}, {1, 3}, {1, 4}},
     {1, 1, 3, 3},
     {{1, 0, false}, {1, 1, true}, {1, 2, true}},
     {{"Packet(groud:1, index:1) lost", 1}, {kUnrecoverable, 0}}},
    {"TwoDataLost",
     3,
     {{1, 1}, {1, 4}, {1, 3}},
     {0, 0, 3},
     {{1, 0, true}, {1, 1, true}, {1, 2, true}},
     {{"Packet(groud:1, index:0) lost", 1}, {"Packet(groud:1, index:2) lost", 1}}},
    {"Duplicate",
     3,
     {{1, 0}, {1, 0}, {1, 1}, {1, 2}},
     {1, 1, 2, 3},
     {{1, 0, false}, {1, 1, false}, {1, 2, false}},
     {{kDuplicate, 1}}},
    {"OlderGroupDroppedSilently",
     3,
     {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {1, 1}, {1, 4}, {2, 1}, {2, 2}},
     {1, 2, 3, 4, 4, 4, 5, 6},
     {{1, 0, false}, {1, 1, false}, {1, 2, false}, {2, 0, false}, {2, 1, false}, {2, 2, false}},
     {{kDuplicate, 0}, {kStage, 0}}},
    {"StagedPacketsCloseTheGroup",
     3,
     {{1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}},
     {1, 1, 1, 1, 5},
     {{1, 0, false}, {1, 2, false}, {2, 0, false}, {2, 1, false}, {2, 2, false}},
     {{kStage, 2}, {"Packet(groud:1, index:1) lost and cannot be recovered", 1}, {kUnrecoverable, 1}}},
    {"StagedPacketsCloseAGroupMissingTwo",
     3,
     {{1, 0}, {2, 1}, {2, 3}, {2, 4}},
     {1, 1, 1, 4},
     {{1, 0, false}, {2, 0, true}, {2, 1, true}, {2, 2, true}},
     {{kStage, 2},
      {"Packet(groud:1, index:1) lost and cannot be recovered", 1},
      {"Packet(groud:1, index:2) lost and cannot be recovered", 1}}},
    {"TwoGroupsAheadRestarts",
     3,
     {{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}},
     {1, 1, 2, 3, 4},
     {{1, 0, false}, {3, 0, false}, {3, 1, false}, {3, 2, false}},
     {{kStage, 1}, {kUnrecoverable, 0}}},
    {"FreshDecoderStartsAtGroupSeven",
     3,
     {{7, 0}, {7, 1}, {7, 2}},
     {1, 2, 3},
     {{7, 0, false}, {7, 1, false}, {7, 2, false}},
     {{kStage, 0}, {kUnrecoverable, 0}}},
    {"FreshDecoderSeesGroupTwoFirst",
     3,
     {{2, 0}, {2, 1}, {2, 2}},
     {0, 0, 3},
     {{2, 0, false}, {2, 1, false}, {2, 2, false}},
     {{kStage, 2}, {kUnrecoverable, 0}}},
    // The k-th arrival is the next data packet due: the rest is recovered at once.
    {"KthArrivalIsNextDue",
     3,
     {{1, 3}, {1, 4}, {1, 0}, {1, 1}, {1, 2}},
     {0, 0, 3, 3, 3},
     {{1, 0, false}, {1, 1, true}, {1, 2, true}},
     {{kUnrecoverable, 0}, {kDuplicate, 0}}},
    {"KthArrivalIsNextDueAfterHeldPacket",
     3,
     {{1, 2}, {1, 4}, {1, 0}},
     {0, 0, 3},
     {{1, 0, false}, {1, 1, true}, {1, 2, true}},
     {{kUnrecoverable, 0}}},
    {"KOneFromParity",
     1,
     {{1, 3}, {1, 0}, {2, 0}},
     {1, 1, 2},
     {{1, 0, true}, {2, 0, false}},
     {{"Packet(groud:1, index:0) lost", 1}}},
    {"KFiveNoParity",
     5,
     {{1, 0}, {1, 2}, {1, 1}, {1, 4}, {1, 3}},
     {1, 1, 3, 3, 5},
     {{1, 0, false}, {1, 1, false}, {1, 2, false}, {1, 3, false}, {1, 4, false}},
     {{kUnrecoverable, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Table, FecDecoderScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// Packets outside the format are refused before any slot or the codec sees them.
TEST(FecDecoderTest, OutOfFormatPacketsAreDropped) {
  std::vector<std::vector<uint8_t>> out;
  vexa::FecDecoder decoder([&out](const std::vector<uint8_t>& p) { out.push_back(p); });
  const size_t errors = fectest::CountLog("Fec packet out of format dropped");
  const vexa::FecPacketHeader bad[] = {{1, 5, 3, 2}, {1, 200, 3, 2}, {1, 0, 0, 2}, {1, 0, 6, 2}, {1, 0, 255, 2}};
  for (const auto& h : bad) decoder.Feed(vexa::FecPacket{h, {1, 2}});
  EXPECT_TRUE(out.empty());
  EXPECT_GE(fectest::CountLog("Fec packet out of format dropped"), errors + 1);
  // Nothing was stored: the group is decoded normally afterwards.
  auto group = fectest::BuildGroup(1, 2, {{1, 2, 3}, {4, 5}});
  decoder.Feed(std::move(group[0]));
  decoder.Feed(std::move(group[1]));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], (std::vector<uint8_t>{4, 5}));
}

// Packets of one group disagreeing on k and lengths stay within the five slots
// (checked under ASan) and never yield more than the group's k deliveries.
TEST(FecDecoderTest, InconsistentGroupsStayInBounds) {
  std::mt19937 rng(99);
  size_t delivered = 0;
  vexa::FecDecoder decoder([&delivered](const std::vector<uint8_t>&) { ++delivered; });
  uint32_t group = 1;
  for (int n = 0; n < 20000; ++n) {
    if (rng() % 6 == 0) group += 1 + rng() % 2;
    vexa::FecPacket p;
    p.header.group_id = group;
    p.header.index = static_cast<uint8_t>(rng() % 5);
    p.header.k = static_cast<uint8_t>(1 + rng() % 5);
    p.header.length = static_cast<uint16_t>(rng() % 64);
    p.data = fectest::RandomBytes(rng, rng() % 3 == 0 ? p.header.length : rng() % 64);
    decoder.Feed(std::move(p));
  }
  EXPECT_LE(delivered, static_cast<size_t>(group) * 5);
}

}  // namespace
