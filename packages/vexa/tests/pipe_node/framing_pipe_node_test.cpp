#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "vexa_fixtures/pipe_node_test_util.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/data/pipe_node/timestamp_pipe_node.h"

namespace pipe_node_test {
namespace {

using namespace vexa::v1;

// A node between two probes.
template <typename Node>
struct Bench {
  std::shared_ptr<Probe> user = std::make_shared<Probe>();
  std::shared_ptr<Node> node;
  std::shared_ptr<Probe> line = std::make_shared<Probe>();
  explicit Bench(std::shared_ptr<Node> n) : node(std::move(n)) { Link({user, node, line}); }
  ~Bench() { Unlink({user, node, line}); }
};

TEST(SequencePipeNode, NumbersFromTheStartValue) {
  Bench<SequencePipeNode> b(std::make_shared<SequencePipeNode>(0));
  b.node->Pack({0xAB}, nlohmann::json::object());
  b.node->Pack({}, nlohmann::json::object());
  ASSERT_EQ(b.line->packed.size(), 2u);
  EXPECT_EQ(Hex(b.line->packed[0].data), "00 00 00 00 AB");
  EXPECT_EQ(b.line->packed[0].meta.at("seq"), 0);
  EXPECT_EQ(Hex(b.line->packed[1].data), "00 00 00 01");
  EXPECT_EQ(b.line->packed[1].meta.at("seq"), 1);
}

TEST(SequencePipeNode, UnpackReadsTheNumberAndDropsShortMessages) {
  Bench<SequencePipeNode> b(std::make_shared<SequencePipeNode>(0));
  b.node->Unpack({0x01, 0x02, 0x03, 0x04, 0x55}, nlohmann::json::object());
  b.node->Unpack({0x01, 0x02, 0x03}, nlohmann::json::object());
  ASSERT_EQ(b.user->unpacked.size(), 1u);
  EXPECT_EQ(b.user->unpacked[0].data, (Bytes{0x55}));
  EXPECT_EQ(b.user->unpacked[0].meta.at("seq").get<uint32_t>(), 0x01020304u);
}

TEST(TimestampPipeNode, PacksTheMetaValueElseTheClock) {
  Bench<TimestampPipeNode> b(std::make_shared<TimestampPipeNode>());
  b.node->Pack({0x77}, nlohmann::json{{"timestamp", 1234}});
  ASSERT_EQ(b.line->packed.size(), 1u);
  EXPECT_EQ(Hex(b.line->packed[0].data), "00 00 04 D2 77");
  EXPECT_EQ(b.line->packed[0].meta, (nlohmann::json{{"timestamp", 1234}}));

  const auto now = [] {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  };
  const uint32_t before = now();
  b.node->Pack({}, nlohmann::json::object());
  const uint32_t after = now();
  const Bytes& d = b.line->packed[1].data;
  ASSERT_EQ(d.size(), 4u);
  const uint32_t stamp = (uint32_t{d[0]} << 24) | (uint32_t{d[1]} << 16) | (uint32_t{d[2]} << 8) | d[3];
  EXPECT_LE(stamp - before, after - before);
}

TEST(TimestampPipeNode, UnpackSetsTheMetaAndDropsShortMessages) {
  Bench<TimestampPipeNode> b(std::make_shared<TimestampPipeNode>());
  b.node->Unpack({0, 0, 4, 0xD2, 9}, nlohmann::json::object());
  b.node->Unpack({0, 0}, nlohmann::json::object());
  ASSERT_EQ(b.user->unpacked.size(), 1u);
  EXPECT_EQ(b.user->unpacked[0].data, (Bytes{9}));
  EXPECT_EQ(b.user->unpacked[0].meta.at("timestamp"), 1234);
}

TEST(StreamSplitPipeNode, CutsTheStreamAndKeepsPartialLengths) {
  Bench<StreamSplitPipeNode<2>> b(std::make_shared<StreamSplitPipeNode<2>>());
  b.node->Unpack({0x00, 0x03, 0x41, 0x42, 0x43, 0x00}, nlohmann::json{{"c", 1}});
  ASSERT_EQ(b.user->unpacked.size(), 1u);
  EXPECT_EQ(b.user->unpacked[0].data, (Bytes{0x41, 0x42, 0x43}));
  EXPECT_EQ(b.user->unpacked[0].meta, (nlohmann::json{{"c", 1}}));
  EXPECT_EQ(b.node->GetBufferedSize(), 1u);
  b.node->Unpack({0x02, 0x58, 0x59}, nlohmann::json{{"c", 2}});
  ASSERT_EQ(b.user->unpacked.size(), 2u);
  EXPECT_EQ(b.user->unpacked[1].data, (Bytes{0x58, 0x59}));
  EXPECT_EQ(b.user->unpacked[1].meta, (nlohmann::json{{"c", 2}}));
  EXPECT_EQ(b.node->GetBufferedSize(), 0u);
}

TEST(StreamSplitPipeNode, FourByteLengthRoundTripsOneMebibyte) {
  Bench<StreamSplitPipeNode<4>> tx(std::make_shared<StreamSplitPipeNode<4>>());
  Bench<StreamSplitPipeNode<4>> rx(std::make_shared<StreamSplitPipeNode<4>>());
  const Bytes message = Pattern(5, 1 << 20);
  tx.node->Pack(message, nlohmann::json::object());
  ASSERT_EQ(tx.line->packed.size(), 1u);
  const Bytes& framed = tx.line->packed[0].data;
  EXPECT_EQ(Hex(Bytes(framed.begin(), framed.begin() + 4)), "00 10 00 00");
  // Arbitrary chunking on the way.
  for (size_t off = 0; off < framed.size(); off += 7777) {
    const size_t end = std::min(framed.size(), off + 7777);
    rx.node->Unpack(Bytes(framed.begin() + off, framed.begin() + end), nlohmann::json::object());
  }
  ASSERT_EQ(rx.user->unpacked.size(), 1u);
  EXPECT_TRUE(rx.user->unpacked[0].data == message);
}

TEST(StreamSplitPipeNode, TwoByteLengthRefusesLongMessages) {
  Bench<StreamSplitPipeNode<2>> b(std::make_shared<StreamSplitPipeNode<2>>());
  b.node->Pack(Bytes(65535, 1), nlohmann::json::object());
  ASSERT_EQ(b.line->packed.size(), 1u);
  EXPECT_EQ(Hex(Bytes(b.line->packed[0].data.begin(), b.line->packed[0].data.begin() + 2)), "FF FF");
  b.node->Pack(Bytes(65536, 1), nlohmann::json::object());
  b.node->Pack(Bytes(100000, 1), nlohmann::json::object());
  EXPECT_EQ(b.line->packed.size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("does not fit a 2-byte length field: dropped").size(), 2u);
}

TEST(SequenceAnalyzerPipeNode, LogsGapsAndDropsLateMessages) {
  Bench<SequenceAnalyzerPipeNode> b(std::make_shared<SequenceAnalyzerPipeNode>("Video"));
  for (uint32_t seq : {0u, 1u, 4u}) b.node->Unpack({1}, nlohmann::json{{"seq", seq}});
  EXPECT_EQ(b.user->unpacked.size(), 3u);
  EXPECT_EQ(b.node->GetExpected(), 5u);
  const auto lost = testsupport::GrepOwnLog("Video: [2, 3] lost, count: 2 ");
  ASSERT_EQ(lost.size(), 1u);
  b.node->Unpack({1}, nlohmann::json{{"seq", 3}, {"lossrate", 0.25}});
  EXPECT_EQ(b.user->unpacked.size(), 3u);
  EXPECT_EQ(b.node->GetExpected(), 5u);
  EXPECT_EQ(testsupport::GrepOwnLog("Video: current seq No.(3) is < expect seq No.(5)").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Video: lossrate = 0.25").size(), 1u);
}

TEST(SequenceAnalyzerPipeNode, LossrateWithoutSeqIsLoggedAndPassedOn) {
  Bench<SequenceAnalyzerPipeNode> b(std::make_shared<SequenceAnalyzerPipeNode>("Audio"));
  b.node->Unpack({1}, nlohmann::json{{"lossrate", 0.5}});
  EXPECT_EQ(b.user->unpacked.size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Audio: lossrate = 0.5").size(), 1u);
  b.node->Pack({2}, nlohmann::json{{"seq", 7}});
  EXPECT_EQ(b.line->packed.size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Audio: send No.7 packet").size(), 1u);
}

}  // namespace
}  // namespace pipe_node_test
