// Encoder to decoder through an in-memory link that loses packets with a
// seeded pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "fec_test_util.h"
#include "vexa/modules/fec/fec_decoder.h"
#include "vexa/modules/fec/fec_encoder.h"

namespace {

struct Link {
  // Losses per group of five packets, by group number (from 1).
  std::function<std::vector<int>(uint32_t group)> losses;
  vexa::FecDecoder* decoder = nullptr;
  size_t sent = 0;
  std::vector<int> lost_now;

  void Send(const std::vector<uint8_t>& bytes) {
    const uint32_t group = static_cast<uint32_t>(sent / 5) + 1;
    const int position = static_cast<int>(sent % 5);
    if (position == 0) lost_now = losses(group);
    ++sent;
    if (std::find(lost_now.begin(), lost_now.end(), position) != lost_now.end()) return;
    vexa::FecPacket packet;
    ASSERT_TRUE(vexa::Deserialize(bytes.data(), bytes.size(), packet));
    decoder->Feed(std::move(packet));
  }
};

// True when got is want, or want zero-padded to the group's longest payload.
bool SameOrPadded(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, size_t longest) {
  if (got == want) return true;
  if (got.size() != longest || got.size() < want.size()) return false;
  return std::equal(want.begin(), want.end(), got.begin()) &&
         std::all_of(got.begin() + static_cast<long>(want.size()), got.end(), [](uint8_t b) { return b == 0; });
}

struct Sent {
  std::vector<uint8_t> payload;
  uint32_t group;
  uint8_t index;
};

class FecRoundTripTest : public ::testing::TestWithParam<int> {
 protected:
  // Sends `groups` groups after the first (k = 5) one; returns what was sent.
  std::vector<Sent> Run(int k, int groups, std::mt19937& rng, Link& link) {
    std::vector<Sent> sent;
    vexa::FecEncoder encoder([&link](const std::vector<uint8_t>& bytes) { link.Send(bytes); });
    encoder.ChangeK(static_cast<uint8_t>(k));
    uint32_t group = 1;
    int in_group = 0;
    const int total = 5 + groups * k;
    for (int n = 0; n < total; ++n) {
      std::vector<uint8_t> payload = fectest::RandomBytes(rng, rng() % 5 == 0 ? 0 : rng() % 1401);
      sent.push_back({payload, group, static_cast<uint8_t>(in_group)});
      encoder.Feed(std::move(payload));
      const int group_k = group == 1 ? 5 : k;
      if (++in_group == group_k) {
        in_group = 0;
        ++group;
      }
    }
    return sent;
  }

  static std::map<uint32_t, size_t> Longest(const std::vector<Sent>& sent) {
    std::map<uint32_t, size_t> longest;
    for (const auto& s : sent) longest[s.group] = std::max(longest[s.group], s.payload.size());
    return longest;
  }
};

TEST_P(FecRoundTripTest, RecoverableLossesDeliverEverythingInOrder) {
  const int k = GetParam();
  std::mt19937 rng(static_cast<unsigned>(1000 + k));
  std::vector<std::vector<uint8_t>> out;
  vexa::FecDecoder decoder([&out](const std::vector<uint8_t>& p) { out.push_back(p); });
  Link link;
  link.decoder = &decoder;
  link.losses = [&rng, k](uint32_t group) {
    std::vector<int> positions{0, 1, 2, 3, 4};
    if (group == 1) return std::vector<int>{};  // the first group carries no parity
    std::shuffle(positions.begin(), positions.end(), rng);
    positions.resize(rng() % (5 - k + 1));
    return positions;
  };
  const auto sent = Run(k, 300, rng, link);
  const auto longest = Longest(sent);
  ASSERT_EQ(out.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_TRUE(SameOrPadded(out[i], sent[i].payload, longest.at(sent[i].group)))
        << "payload " << i << " of group " << sent[i].group;
  }
}

TEST_P(FecRoundTripTest, UnrecoverableGroupIsReportedAndStreamGoesOn) {
  const int k = GetParam();
  std::mt19937 rng(static_cast<unsigned>(2000 + k));
  std::vector<std::vector<uint8_t>> out;
  vexa::FecDecoder decoder([&out](const std::vector<uint8_t>& p) { out.push_back(p); });
  Link link;
  link.decoder = &decoder;
  // Group 5 loses one packet more than its parity covers, data packet 0 among them.
  std::vector<int> bad{0};
  for (int p = 4; static_cast<int>(bad.size()) < 5 - k + 1; --p) bad.push_back(p);
  link.losses = [bad](uint32_t group) { return group == 5 ? bad : std::vector<int>{}; };
  const size_t warnings = fectest::CountLog("lost and cannot be recovered");
  std::map<int, size_t> per_index;
  for (int i : bad)
    per_index[i] = fectest::CountLog("Packet(groud:5, index:" + std::to_string(i) + ") lost and cannot");
  const auto sent = Run(k, 20, rng, link);
  std::vector<Sent> expected;
  size_t lost_data = 0;
  for (const auto& s : sent) {
    if (s.group == 5 && std::find(bad.begin(), bad.end(), s.index) != bad.end()) {
      ++lost_data;
      if (k > 1) {
        EXPECT_EQ(fectest::CountLog("Packet(groud:5, index:" + std::to_string(s.index) + ") lost and cannot"),
                  per_index[s.index] + 1);
      }
      continue;
    }
    expected.push_back(s);
  }
  // With k = 1 the whole group is lost, so the decoder never learns of it and has nothing to report.
  EXPECT_EQ(fectest::CountLog("lost and cannot be recovered"), warnings + (k > 1 ? lost_data : 0));
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(out[i], expected[i].payload) << "payload " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(K, FecRoundTripTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "k" + std::to_string(info.param); });

}  // namespace
