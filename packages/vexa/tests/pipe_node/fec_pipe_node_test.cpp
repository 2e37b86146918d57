#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vexa_fixtures/pipe_node_test_util.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/fec_pipe_node.h"
#include "vexa/modules/fec/fec_encoder.h"
#include "vexa/modules/fec/fec_packet.h"

namespace pipe_node_test {
namespace {

using namespace vexa::v1;

Bytes FecBytes(uint32_t group, uint8_t index, uint8_t k, const Bytes& payload) {
  vexa::FecPacket p;
  p.header.group_id = group;
  p.header.index = index;
  p.header.k = k;
  p.header.length = static_cast<uint16_t>(payload.size());
  p.data = payload;
  return vexa::Serialize(p);
}

vexa::FecPacketHeader HeaderOf(const Bytes& data) {
  vexa::FecPacketHeader h;
  EXPECT_TRUE(vexa::Deserialize(data.data(), data.size(), h));
  return h;
}

struct Row {
  double rate;
  uint8_t k;
};

TEST(FecPipeNode, DesiredKTable) {
  const Row rows[] = {{0.001, 5}, {0.0011, 4}, {0.01, 4}, {0.04, 3}, {0.12, 2},
                      {1.0, 1},   {1.5, 5},    {std::numeric_limits<double>::quiet_NaN(), 5}, {0.0, 5}};
  for (const auto& row : rows) EXPECT_EQ(FecPipeNode::GetDesiredK(row.rate), row.k) << row.rate;
}

template <typename Node>
struct Between {
  std::shared_ptr<Probe> user = std::make_shared<Probe>();
  std::shared_ptr<Node> node = std::make_shared<Node>();
  std::shared_ptr<Probe> line = std::make_shared<Probe>();
  Between() { Link({user, node, line}); }
  ~Between() { Unlink({user, node, line}); }
};

TEST(FecPipeNode, ReceivedPacketWithAnotherKAsksForTheDesiredOne) {
  Between<FecPipeNode> b;
  b.node->Unpack(FecBytes(1, 0, 5, {1, 2, 3}), nlohmann::json{{"lossrate", 0.05}});
  ASSERT_EQ(b.line->packed.size(), 1u);
  EXPECT_EQ(Hex(b.line->packed[0].data), "00 00 00 00 00 02 00 00");
  EXPECT_EQ(b.line->packed[0].meta, nlohmann::json::object());
  ASSERT_EQ(b.user->unpacked.size(), 1u);
  EXPECT_EQ(b.user->unpacked[0].data, (Bytes{1, 2, 3}));
  EXPECT_FALSE(testsupport::GrepOwnLog("Change k from 5 to 2").empty());
}

TEST(FecPipeNode, KRequestChangesTheEncoderFromItsNextGroup) {
  Between<FecPipeNode> b;
  b.node->Unpack({0, 0, 0, 0, 0, 3, 0, 0}, nlohmann::json::object());
  EXPECT_TRUE(b.user->unpacked.empty());
  EXPECT_TRUE(b.line->packed.empty());
  for (int i = 0; i < 8; ++i) b.node->Pack(Bytes(10, static_cast<uint8_t>(i)), nlohmann::json{{"i", i}});
  ASSERT_EQ(b.line->packed.size(), 10u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(HeaderOf(b.line->packed[i].data).k, 5) << i;
  for (int i = 5; i < 10; ++i) {
    const auto h = HeaderOf(b.line->packed[i].data);
    EXPECT_EQ(h.group_id, 2u);
    EXPECT_EQ(h.k, 3);
    EXPECT_EQ(h.index, i - 5);
  }
  // Parity packets carry the meta of the packet that closed the group.
  EXPECT_EQ(b.line->packed[9].meta, (nlohmann::json{{"i", 7}}));
}

TEST(FecPipeNode, KRequestsOutOfRangeNeverReachAGroup) {
  Between<FecPipeNode> b;
  for (uint8_t k : {0, 6, 200}) b.node->Unpack({0, 0, 0, 0, 0, k, 0, 0}, nlohmann::json::object());
  for (int i = 0; i < 15; ++i) b.node->Pack(Bytes(4, 1), nlohmann::json::object());
  ASSERT_FALSE(b.line->packed.empty());
  for (const auto& m : b.line->packed) {
    const auto h = HeaderOf(m.data);
    EXPECT_GE(h.k, 1);
    EXPECT_LE(h.k, 5);
  }
  EXPECT_TRUE(b.user->unpacked.empty());
}

TEST(FecPipeNode, PacketWithoutNumericLossrateGoesToTheDecoder) {
  Between<FecPipeNode> b;
  b.node->Unpack(FecBytes(1, 0, 3, {7}), nlohmann::json::object());
  b.node->Unpack(FecBytes(1, 1, 3, {8}), nlohmann::json{{"lossrate", "high"}});
  EXPECT_TRUE(b.line->packed.empty());
  ASSERT_EQ(b.user->unpacked.size(), 2u);
  EXPECT_EQ(b.user->unpacked[1].data, (Bytes{8}));
}

TEST(FecPipeNode, UnparsablePacketIsDroppedWithALog) {
  Between<FecPipeNode> b;
  b.node->Unpack({1, 2, 3}, nlohmann::json::object());
  EXPECT_TRUE(b.user->unpacked.empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("Fail to deserialize fec packet, size: 3").empty());
}

TEST(FecSequencePipeNode, NumbersFollowGroupAndIndex) {
  Between<FecSequencePipeNode> b;
  std::vector<Bytes> packets;
  vexa::FecEncoder encoder([&](const Bytes& p) { packets.push_back(p); });
  encoder.ChangeK(3);  // group 1 keeps k 5; group 2 has parity
  for (int i = 0; i < 8; ++i) encoder.Feed(Bytes(5, 1));
  ASSERT_EQ(packets.size(), 10u);
  for (const auto& p : packets) b.node->Pack(p, nlohmann::json::object());
  for (const auto& p : packets) b.node->Unpack(Bytes(p), nlohmann::json::object());
  ASSERT_EQ(b.line->packed.size(), 10u);
  ASSERT_EQ(b.user->unpacked.size(), 10u);
  for (uint32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(b.line->packed[i].meta.at("seq").get<uint32_t>(), i);
    EXPECT_EQ(b.user->unpacked[i].meta.at("seq").get<uint32_t>(), i);
    EXPECT_EQ(b.user->unpacked[i].data, packets[i]);
  }
  b.node->Unpack({0, 0, 0, 0, 0, 3, 0, 0}, nlohmann::json::object());
  EXPECT_EQ(b.user->unpacked.back().meta.at("seq").get<uint32_t>(), 4294967291u);
  b.node->Unpack({0, 0, 0, 1, 0, 3, 0}, nlohmann::json::object());
  EXPECT_EQ(b.user->unpacked.size(), 11u);
  EXPECT_FALSE(testsupport::GrepOwnLog("Fail to deserialize fec packet, size: 7").empty());
}

class Evaluator : public ::testing::Test {
 protected:
  Between<LossrateEvaluatorPipeNode> b;
  double Feed(uint32_t seq) {
    b.node->Unpack({1}, nlohmann::json{{"seq", seq}});
    return b.user->unpacked.back().meta.at("lossrate").get<double>();
  }
};

TEST_F(Evaluator, NoLossReportsZero) {
  for (uint32_t s = 0; s < 60; ++s) EXPECT_EQ(Feed(s), 0.0) << s;
}

TEST_F(Evaluator, TwoMissingOutOfFiftyAtTheBucketChange) {
  for (uint32_t s = 0; s < 60; ++s) {
    if (s == 15 || s == 16) continue;
    EXPECT_EQ(Feed(s), 0.0) << s;
  }
  EXPECT_DOUBLE_EQ(Feed(60), 0.04);
}

TEST_F(Evaluator, FirstNumberSixtyGivesNaNUntilTheNextBucket) {
  EXPECT_TRUE(std::isnan(Feed(60)));
  for (uint32_t s = 61; s < 70; ++s) EXPECT_TRUE(std::isnan(Feed(s))) << s;
  EXPECT_FALSE(std::isnan(Feed(70)));
  EXPECT_EQ(FecPipeNode::GetDesiredK(std::numeric_limits<double>::quiet_NaN()), 5);
}

TEST_F(Evaluator, EveryTenthMissingSettlesAtATenth) {
  double rate = 0;
  for (uint32_t s = 0; s < 2000; ++s) {
    if (s % 10 == 3) continue;
    rate = Feed(s);
  }
  EXPECT_NEAR(rate, 0.1, 1e-9);
}

TEST_F(Evaluator, MessageWithoutSeqPassesOnUnmeasured) {
  b.node->Unpack({1}, nlohmann::json::object());
  ASSERT_EQ(b.user->unpacked.size(), 1u);
  EXPECT_FALSE(b.user->unpacked[0].meta.contains("lossrate"));
}

// The receiving chain of a media pipe: FEC, evaluator, FEC sequence.
TEST(FecChain, FirstSeenNumberSixtyAsksForKFive) {
  Chain rx({std::make_shared<FecPipeNode>(), std::make_shared<LossrateEvaluatorPipeNode>(),
            std::make_shared<FecSequencePipeNode>()});
  MemLink back;
  ConnectToLink(rx, back);
  rx.line->Unpack(FecBytes(13, 0, 4, {1, 2}), nlohmann::json::object());
  ASSERT_EQ(back.queue.size(), 1u);
  EXPECT_EQ(Hex(back.queue[0].data), "00 00 00 00 00 05 00 00");
}

TEST(FecChain, SenderFollowsTheReceiversKAndLossesAreRecovered) {
  Chain tx({std::make_shared<FecPipeNode>()});
  Chain rx({std::make_shared<FecPipeNode>(), std::make_shared<LossrateEvaluatorPipeNode>(),
            std::make_shared<FecSequencePipeNode>()});
  MemLink forward;
  MemLink back;
  // One packet of every group is lost.
  tx.line->SetOutput([&](const Bytes& data, const nlohmann::json& meta, vexa::OutputPipeNode::Done done) {
    const auto h = HeaderOf(data);
    if (h.index != h.group_id % 5) forward.Push(data, meta);
    done();
  });
  ConnectToLink(rx, back);

  const size_t total = 400;
  size_t first_adapted = total;
  std::vector<Bytes> sent;
  uint32_t adapted_group = 0;
  for (size_t i = 0; i < total; ++i) {
    sent.push_back(Pattern(i, 120));
    const size_t before = forward.queue.size();
    tx.Send(sent.back(), nlohmann::json{{"i", i}});
    for (size_t j = before; j < forward.queue.size(); ++j) {
      const auto h = HeaderOf(forward.queue[j].data);
      if (h.k < 5 && adapted_group == 0) adapted_group = h.group_id;
      if (h.k < 5 && first_adapted == total && h.index == 0) first_adapted = i;
    }
    forward.Deliver(*rx.line);
    back.Deliver(*tx.line);
  }
  ASSERT_LT(first_adapted, total / 2) << "the sender never took the receiver's k";
  // From the first group sent with the asked-for k on, every payload arrives.
  size_t found = 0;
  for (const auto& m : rx.received) {
    ASSERT_EQ(m.data.size(), 120u);
    for (size_t i = first_adapted; i < total; ++i) {
      if (m.data == sent[i]) {
        ++found;
        break;
      }
    }
  }
  EXPECT_EQ(found, total - first_adapted);
}

}  // namespace
}  // namespace pipe_node_test
