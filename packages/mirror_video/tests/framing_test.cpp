// Streams of packets through a sending and a receiving header node, the
// bytes between them cut into seeded chunks so that headers fall across
// chunk borders.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_video/data/capability_json.h"
#include "mirror_video/data/cursor_packet.h"
#include "mirror_video/data/message_packet.h"
#include "mirror_video/data/video_packet.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa_fixtures/pipe_node_test_util.h"

namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using pipe_node_test::Chain;
using pipe_node_test::MemLink;

constexpr size_t kPackets = 200;

struct Sent {
  Bytes data;
  json meta;
  // What the receiving side's meta must hold.
  json expected;
};

std::vector<Sent> VideoStream(std::mt19937& rng) {
  std::vector<Sent> out;
  for (size_t i = 0; i < kPackets; ++i) {
    const size_t size = std::uniform_int_distribution<size_t>(0, 20000)(rng);
    const uint64_t timestamp = (uint64_t{1} << 40) + i * 33;
    out.push_back({pipe_node_test::Pattern(i, size), {{"timestamp", timestamp}},
                   {{"seq", i}, {"timestamp", timestamp}}});
  }
  return out;
}

std::vector<Sent> CursorStream(std::mt19937& rng) {
  std::vector<Sent> out;
  const int types[] = {0, 1, 2, 3, 4, 9};
  for (size_t i = 0; i < kPackets; ++i) {
    const int type = types[std::uniform_int_distribution<int>(0, 5)(rng)];
    const int w = std::uniform_int_distribution<int>(0, 64)(rng);
    const int h = std::uniform_int_distribution<int>(0, 64)(rng);
    size_t size = 0;
    EXPECT_TRUE(vexa::video::CursorPacket::DataSize(static_cast<uint8_t>(type), w, h, &size));
    const json meta = {{"cursorType", type},
                       {"cursor", video_common::Rect{-int32_t(i), int32_t(i) * 3, w, h}},
                       {"video", video_common::Resolution{1280, 720}},
                       {"scale", 1 + i % 3},
                       {"timestamp", i * 1000}};
    out.push_back({pipe_node_test::Pattern(i, size), meta, meta});
  }
  return out;
}

std::vector<Sent> MessageStream(std::mt19937& rng) {
  std::vector<Sent> out;
  for (size_t i = 0; i < kPackets; ++i) {
    const size_t size = std::uniform_int_distribution<size_t>(0, 3000)(rng);
    out.push_back({pipe_node_test::Pattern(i, size), {{"id", 1000 + i}}, {{"id", 1000 + i}}});
  }
  return out;
}

// Every key of expected is in actual with the same value.
::testing::AssertionResult Holds(const json& actual, const json& expected) {
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    if (!actual.contains(it.key()) || actual.at(it.key()) != it.value()) {
      return ::testing::AssertionFailure() << "key " << it.key() << ": " << actual.dump() << " vs "
                                           << expected.dump();
    }
  }
  return ::testing::AssertionSuccess();
}

template <typename P>
void RunStream(const std::vector<Sent>& sent, uint32_t seed) {
  Chain a({std::make_shared<vexa::v1::CustomPacketPipeNode<P, true>>("Header")});
  Chain b({std::make_shared<vexa::v1::CustomPacketPipeNode<P, true>>("Header")});
  MemLink link;
  ConnectToLink(a, link);
  for (const Sent& s : sent) a.Send(s.data, s.meta);
  Bytes stream;
  for (const auto& m : link.queue) stream.insert(stream.end(), m.data.begin(), m.data.end());

  std::mt19937 rng(seed);
  size_t pos = 0;
  size_t chunks = 0;
  while (pos < stream.size()) {
    const size_t take = std::min(std::uniform_int_distribution<size_t>(1, 8192)(rng), stream.size() - pos);
    b.line->Unpack(Bytes(stream.begin() + pos, stream.begin() + pos + take), json::object());
    pos += take;
    ++chunks;
  }
  EXPECT_GT(chunks, 1u);
  ASSERT_EQ(b.received.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_EQ(b.received[i].data, sent[i].data) << i;
    ASSERT_TRUE(Holds(b.received[i].meta, sent[i].expected)) << i;
  }
}

class Framing : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Framing, VideoPacketsComeOutWholeAndInOrder) {
  std::mt19937 rng(GetParam());
  RunStream<vexa::video::VideoPacket>(VideoStream(rng), GetParam() * 7 + 1);
}

TEST_P(Framing, CursorPacketsComeOutWholeAndInOrder) {
  std::mt19937 rng(GetParam());
  RunStream<vexa::video::CursorPacket>(CursorStream(rng), GetParam() * 7 + 2);
}

TEST_P(Framing, MessagePacketsComeOutWholeAndInOrder) {
  std::mt19937 rng(GetParam());
  RunStream<vexa::video::MessagePacket>(MessageStream(rng), GetParam() * 7 + 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Framing, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return "seed_" + std::to_string(info.param);
                         });

// One byte at a time: every header is cut at every offset.
TEST(FramingBytewise, CursorHeadersSplitAtEveryByte) {
  Chain a({std::make_shared<vexa::v1::CustomPacketPipeNode<vexa::video::CursorPacket, true>>("Header")});
  Chain b({std::make_shared<vexa::v1::CustomPacketPipeNode<vexa::video::CursorPacket, true>>("Header")});
  MemLink link;
  ConnectToLink(a, link);
  std::mt19937 rng(5);
  const auto sent = CursorStream(rng);
  for (size_t i = 0; i < 20; ++i) a.Send(sent[i].data, sent[i].meta);
  for (const auto& m : link.queue) {
    for (uint8_t byte : m.data) b.line->Unpack(Bytes{byte}, json::object());
  }
  ASSERT_EQ(b.received.size(), 20u);
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(b.received[i].data, sent[i].data) << i;
}

}  // namespace
