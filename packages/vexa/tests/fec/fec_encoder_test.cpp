#include "vexa/modules/fec/fec_encoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "fec_test_util.h"
#include "vexa/modules/fec/fec.h"
#include "vexa/modules/fec/fec_packet.h"

namespace {

using fectest::HeaderOf;

class FecEncoderTest : public ::testing::Test {
 protected:
  // Moves the encoder past its first group (always k = 5) so the next uses k.
  void StartWithK(uint8_t k) {
    encoder_.ChangeK(k);
    for (int i = 0; i < 5; ++i) encoder_.Feed(std::vector<uint8_t>(3, 1));
    out_.clear();
  }

  std::vector<std::vector<uint8_t>> out_;
  vexa::FecEncoder encoder_{[this](const std::vector<uint8_t>& bytes) { out_.push_back(bytes); }};
};

TEST_F(FecEncoderTest, DefaultGroupsAreFiveDataPackets) {
  for (int i = 0; i < 15; ++i) encoder_.Feed(std::vector<uint8_t>(static_cast<size_t>(i + 1), 7));
  ASSERT_EQ(out_.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    const auto h = HeaderOf(out_[i]);
    EXPECT_EQ(h.group_id, static_cast<uint32_t>(i / 5 + 1));
    EXPECT_EQ(h.index, i % 5);
    EXPECT_EQ(h.k, 5);
    EXPECT_EQ(h.length, i + 1);
    EXPECT_EQ(out_[i].size(), 8u + i + 1);
  }
}

TEST_F(FecEncoderTest, KOneRepeatsThePayload) {
  StartWithK(1);
  const std::vector<uint8_t> payload{1, 2, 3, 4, 5, 6, 7};
  encoder_.Feed(std::vector<uint8_t>(payload));
  ASSERT_EQ(out_.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const auto h = HeaderOf(out_[i]);
    EXPECT_EQ(h.group_id, 2u);
    EXPECT_EQ(h.index, i);
    EXPECT_EQ(h.k, 1);
    EXPECT_EQ(h.length, 7);
    EXPECT_EQ(std::vector<uint8_t>(out_[i].begin() + 8, out_[i].end()), payload) << "packet " << i;
  }
}

TEST_F(FecEncoderTest, DataLeavesAtOnceParityCarriesLongest) {
  StartWithK(3);
  const size_t sizes[] = {10, 300, 50};
  for (size_t i = 0; i < 3; ++i) {
    encoder_.Feed(std::vector<uint8_t>(sizes[i], static_cast<uint8_t>(i + 1)));
    ASSERT_EQ(out_.size(), i + 1 + (i == 2 ? 2 : 0)) << "data packet " << i << " must leave at once";
    EXPECT_EQ(HeaderOf(out_[i]).length, sizes[i]);
    EXPECT_EQ(out_[i].size(), 8 + sizes[i]);
  }
  for (int j = 3; j < 5; ++j) {
    const auto h = HeaderOf(out_[j]);
    EXPECT_EQ(h.index, j);
    EXPECT_EQ(h.k, 3);
    EXPECT_EQ(h.length, 300);
    EXPECT_EQ(out_[j].size(), 308u);
  }
}

TEST_F(FecEncoderTest, EmptyPayloadIsALegalPacket) {
  encoder_.Feed({});
  ASSERT_EQ(out_.size(), 1u);
  EXPECT_EQ(out_[0], (std::vector<uint8_t>{0, 0, 0, 1, 0, 5, 0, 0}));
}

TEST_F(FecEncoderTest, ChangeKAppliesFromTheNextGroup) {
  for (int i = 0; i < 17; ++i) encoder_.Feed({1});  // groups 1 to 3, two packets of group 4
  const size_t logs = fectest::CountLog("Change k to 3");
  encoder_.ChangeK(3);
  encoder_.ChangeK(3);
  EXPECT_EQ(fectest::CountLog("Change k to 3"), logs + 1);
  for (int i = 0; i < 7; ++i) encoder_.Feed({2});  // rest of group 4, group 5, one of group 6
  std::map<uint32_t, std::vector<vexa::FecPacketHeader>> groups;
  for (const auto& bytes : out_) groups[HeaderOf(bytes).group_id].push_back(HeaderOf(bytes));
  ASSERT_EQ(groups[4].size(), 5u);
  for (const auto& h : groups[4]) EXPECT_EQ(h.k, 5);
  ASSERT_EQ(groups[5].size(), 5u);  // 3 data, 2 parity
  for (const auto& h : groups[5]) EXPECT_EQ(h.k, 3);
  EXPECT_EQ(groups[6].size(), 1u);
}

TEST_F(FecEncoderTest, InvalidKIsIgnored) {
  const size_t errors = fectest::CountLog("Invalid k");
  const size_t changes = fectest::CountLog("Change k to");
  for (uint8_t k : {0, 6, 255}) encoder_.ChangeK(k);
  EXPECT_EQ(fectest::CountLog("Invalid k"), errors + 3);
  EXPECT_EQ(fectest::CountLog("Change k to"), changes);
  for (int i = 0; i < 10; ++i) encoder_.Feed({1});
  ASSERT_EQ(out_.size(), 10u);
  for (const auto& bytes : out_) EXPECT_EQ(HeaderOf(bytes).k, 5);
}

// A payload beyond the 16-bit length field is refused before it enters the
// group, so the parity covers exactly what was sent.
TEST_F(FecEncoderTest, OversizedPayloadIsRefused) {
  StartWithK(3);
  const size_t errors = fectest::CountLog("exceeds the fec packet limit");
  const std::vector<std::vector<uint8_t>> payloads = {std::vector<uint8_t>(10, 0x11), std::vector<uint8_t>(20, 0x22),
                                                      std::vector<uint8_t>(30, 0x33)};
  encoder_.Feed(std::vector<uint8_t>(payloads[0]));
  encoder_.Feed(std::vector<uint8_t>(70000, 0x77));
  EXPECT_EQ(fectest::CountLog("exceeds the fec packet limit"), errors + 1);
  encoder_.Feed(std::vector<uint8_t>(payloads[1]));
  encoder_.Feed(std::vector<uint8_t>(payloads[2]));
  ASSERT_EQ(out_.size(), 5u);
  std::vector<vexa::FecPacket> packets(5);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(vexa::Deserialize(out_[i].data(), out_[i].size(), packets[i]));
    EXPECT_EQ(packets[i].header.index, i);
    EXPECT_EQ(packets[i].header.group_id, 2u);
  }
  EXPECT_EQ(packets[3].header.length, 30);
  // Any two of the three data packets lost: the parity restores them.
  for (int lost_a = 0; lost_a < 3; ++lost_a) {
    for (int lost_b = lost_a + 1; lost_b < 3; ++lost_b) {
      std::vector<std::vector<uint8_t>> blocks(5);
      uint8_t* ptrs[5];
      for (int i = 0; i < 5; ++i) {
        blocks[i] = packets[i].data;
        blocks[i].resize(30);
        ptrs[i] = (i == lost_a || i == lost_b) ? nullptr : blocks[i].data();
      }
      ASSERT_EQ(rs_decode2(3, 5, ptrs, 30), 0);
      for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> expected = payloads[i];
        expected.resize(30);
        EXPECT_EQ(std::vector<uint8_t>(ptrs[i], ptrs[i] + 30), expected) << lost_a << lost_b << i;
      }
    }
  }
}

// ChangeK from another thread while Feed runs changes whole groups only.
TEST(FecEncoderThreadTest, ChangeKFromAnotherThread) {
  std::vector<vexa::FecPacketHeader> headers;
  vexa::FecEncoder encoder([&headers](const std::vector<uint8_t>& bytes) { headers.push_back(HeaderOf(bytes)); });
  std::atomic<bool> done{false};
  std::thread changer([&] {
    uint8_t k = 1;
    while (!done.load()) {
      encoder.ChangeK(k);
      k = static_cast<uint8_t>(k % 5 + 1);
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 3000; ++i) encoder.Feed(std::vector<uint8_t>(static_cast<size_t>(i % 40), 9));
  done = true;
  changer.join();
  std::map<uint32_t, std::vector<vexa::FecPacketHeader>> groups;
  for (const auto& h : headers) groups[h.group_id].push_back(h);
  groups.erase(groups.rbegin()->first);  // the last group may be unfinished
  ASSERT_GT(groups.size(), 100u);
  for (const auto& [id, members] : groups) {
    ASSERT_EQ(members.size(), 5u) << "group " << id;
    for (size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(members[i].k, members[0].k) << "group " << id;
      EXPECT_EQ(members[i].index, i);
    }
  }
}

}  // namespace
