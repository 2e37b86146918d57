#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_video/data/capability_packet.h"
#include "mirror_video/data/cursor_packet.h"
#include "mirror_video/data/message_packet.h"
#include "mirror_video/data/video_packet.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa_fixtures/node_links.h"
#include "vexa_fixtures/pipe_node_test_util.h"

namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using pipe_node_test::Hex;
using pipe_node_test::Probe;
using vexa::video::CapabilityPacket;
using vexa::video::CursorPacket;
using vexa::video::MessagePacket;
using vexa::video::VideoPacket;

// A header node between two probes.
template <typename P>
struct Framed {
  Framed() { pipe_node_test::Link({user, node, line}); }
  ~Framed() { pipe_node_test::Unlink({user, node, line}); }
  std::shared_ptr<Probe> user = std::make_shared<Probe>();
  std::shared_ptr<vexa::v1::CustomPacketPipeNode<P, true>> node =
      std::make_shared<vexa::v1::CustomPacketPipeNode<P, true>>("Header");
  std::shared_ptr<Probe> line = std::make_shared<Probe>();
};

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes VideoHeader(uint32_t seq, uint32_t size, uint64_t timestamp) {
  Bytes h;
  for (int i = 3; i >= 0; --i) h.push_back(static_cast<uint8_t>(seq >> (8 * i)));
  for (int i = 3; i >= 0; --i) h.push_back(static_cast<uint8_t>(size >> (8 * i)));
  for (int i = 7; i >= 0; --i) h.push_back(static_cast<uint8_t>(timestamp >> (8 * i)));
  return h;
}

TEST(VideoHeader, SequenceRunsPerNodeAndIsWrittenToTheMeta) {
  Framed<VideoPacket> f;
  f.node->Pack({1, 2, 3}, json{{"timestamp", 0x0102030405060708ull}});
  f.node->Pack({4}, json{{"timestamp", 9}});
  ASSERT_EQ(f.line->packed.size(), 2u);
  EXPECT_EQ(Hex(f.line->packed[0].data), "00 00 00 00 00 00 00 03 01 02 03 04 05 06 07 08 01 02 03");
  EXPECT_EQ(f.line->packed[0].meta.at("seq"), 0);
  EXPECT_EQ(Hex(f.line->packed[1].data), "00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 09 04");
  EXPECT_EQ(f.line->packed[1].meta.at("seq"), 1);

  Framed<VideoPacket> fresh;
  fresh.node->Pack({}, json{{"timestamp", 1}});
  EXPECT_EQ(fresh.line->packed[0].meta.at("seq"), 0);
}

TEST(VideoHeader, MissingTimestampRaisesAndEmitsNothing) {
  Framed<VideoPacket> f;
  try {
    f.node->Pack({1}, json::object());
    FAIL() << "no error";
  } catch (const json::out_of_range& e) {
    EXPECT_EQ(e.id, 403);
  }
  EXPECT_THROW(f.node->Pack({1}, json{{"timestamp", "x"}}), json::type_error);
  EXPECT_TRUE(f.line->packed.empty());
  // The failed packs used no sequence number.
  f.node->Pack({1}, json{{"timestamp", 1}});
  EXPECT_EQ(f.line->packed.at(0).meta.at("seq"), 0);
}

TEST(VideoHeader, LargestSizeIsAccepted) {
  vexa::video::VideoPacketHelper helper;
  json meta = json::object();
  const Bytes h = VideoHeader(7, VideoPacket::kMaxSize, 99);
  const auto header = helper.UnpackHeader(h.data(), h.size(), meta);
  EXPECT_EQ(header.seq, 7u);
  EXPECT_EQ(header.size, 132710400u);
  EXPECT_EQ(header.timestamp, 99u);
  EXPECT_EQ(header.payloadSize, 132710400u);
  EXPECT_EQ(meta, (json{{"seq", 7}, {"timestamp", 99}}));
}

TEST(VideoHeader, OversizeIsLoggedAndTheRestHandedUpAsOnePayload) {
  Bytes wire = VideoHeader(0x4D495252, VideoPacket::kMaxSize + 1, 5);
  wire = Concat(wire, pipe_node_test::Pattern(1, 70));
  {
    vexa::video::VideoPacketHelper helper;
    json meta = {{"keep", 1}};
    const auto header = helper.UnpackHeader(wire.data(), wire.size(), meta);
    EXPECT_EQ(header.seq, 0u);
    EXPECT_EQ(header.size, 0u);
    EXPECT_EQ(header.timestamp, 0u);
    EXPECT_EQ(header.payloadSize, wire.size() - 16);
    EXPECT_EQ(meta, (json{{"keep", 1}}));
  }
  const std::string shown = Hex(Bytes(wire.begin(), wire.begin() + 50));
  const auto lines = testsupport::GrepOwnLog("Receive bad packet, data: " + shown);
  ASSERT_EQ(lines.size(), 1u);
  // Nothing after the 50th byte.
  EXPECT_EQ(lines[0].substr(lines[0].size() - shown.size()), shown);
  EXPECT_EQ(shown.substr(0, 8), "4D 49 52");

  Framed<VideoPacket> f;
  f.node->Unpack(Bytes(wire), json::object());
  ASSERT_EQ(f.user->unpacked.size(), 1u);
  EXPECT_EQ(f.user->unpacked[0].data, Bytes(wire.begin() + 16, wire.end()));
  EXPECT_FALSE(f.user->unpacked[0].meta.contains("seq"));
  // Afresh: the next good packet comes out alone.
  const Bytes good = Concat(VideoHeader(3, 2, 4), {8, 9});
  f.node->Unpack(Bytes(good), json::object());
  ASSERT_EQ(f.user->unpacked.size(), 2u);
  EXPECT_EQ(f.user->unpacked[1].data, (Bytes{8, 9}));
  EXPECT_EQ(f.user->unpacked[1].meta.at("seq"), 3);
}

TEST(VideoHeader, ShortBadHeaderShowsWhatIsBuffered) {
  const Bytes wire = VideoHeader(1, 0xFFFFFFFF, 0);
  vexa::video::VideoPacketHelper helper;
  json meta = json::object();
  EXPECT_EQ(helper.UnpackHeader(wire.data(), wire.size(), meta).payloadSize, 0u);
  const auto lines = testsupport::GrepOwnLog("Receive bad packet, data: " + Hex(wire));
  EXPECT_EQ(lines.size(), 1u);
}

json CursorMeta(int type, int w, int h) {
  return {{"cursorType", type},
          {"cursor", {{"x", -5}, {"y", 6}, {"w", w}, {"h", h}}},
          {"video", {{"w", 1920}, {"h", 1080}}},
          {"scale", 2},
          {"timestamp", 0xA1B2C3D4u}};
}

TEST(CursorHeader, PackWritesTheMetaWithReservedZero) {
  vexa::video::CursorPacketHelper helper;
  json meta = CursorMeta(2, 32, 33);
  const Bytes h = helper.PackHeader(Bytes(10), meta);
  EXPECT_EQ(Hex(h),
            "02 02 00 00 FF FF FF FB 00 00 00 06 00 00 00 20 00 00 00 21 00 00 07 80 00 00 04 38 A1 B2 C3 D4");
  json back = json::object();
  const auto header = helper.UnpackHeader(h.data(), h.size(), back);
  EXPECT_EQ(back, CursorMeta(2, 32, 33));
  EXPECT_EQ(header.cursor, (video_common::Rect{-5, 6, 32, 33}));
  EXPECT_EQ(header.video, (video_common::Resolution{1920, 1080}));
  EXPECT_EQ(header.timestamp, 0xA1B2C3D4u);
  for (const char* key : {"cursorType", "cursor", "video", "scale", "timestamp"}) {
    json missing = CursorMeta(2, 1, 1);
    missing.erase(key);
    EXPECT_THROW(helper.PackHeader({}, missing), json::out_of_range) << key;
  }
}

TEST(CursorHeader, DataSizeByType) {
  const std::pair<int, size_t> table[] = {{0, 0}, {1, 256}, {2, 4096}, {3, 4224}, {4, 1024}, {5, 0}, {7, 0}};
  vexa::video::CursorPacketHelper helper;
  for (const auto& row : table) {
    json meta = CursorMeta(row.first, 32, 32);
    const Bytes h = helper.PackHeader({}, meta);
    json back = json::object();
    EXPECT_EQ(helper.UnpackHeader(h.data(), h.size(), back).dataSize, row.second) << row.first;
  }
  // Truncating divisions: 3 x 5 pixels.
  size_t size = 0;
  ASSERT_TRUE(CursorPacket::DataSize(1, 3, 5, &size));
  EXPECT_EQ(size, 2u);
  ASSERT_TRUE(CursorPacket::DataSize(3, 3, 5, &size));
  EXPECT_EQ(size, 61u);
}

TEST(CursorHeader, ScaleZeroReadsAsOneInTheMetaOnly) {
  vexa::video::CursorPacketHelper helper;
  json meta = CursorMeta(0, 0, 0);
  meta["scale"] = 0;
  const Bytes h = helper.PackHeader({}, meta);
  json back = json::object();
  const auto header = helper.UnpackHeader(h.data(), h.size(), back);
  EXPECT_EQ(header.scale, 0);
  EXPECT_EQ(back.at("scale"), 1);
}

TEST(CursorHeader, NegativeOrHugeSizesAreBadHeaders) {
  struct Row {
    int type;
    int w;
    int h;
  };
  const Row rows[] = {{2, -1, 4}, {0, 4, -1}, {2, 5761, 5760}, {3, 65535, 65535}, {1, 0x7FFFFFFF, 0x7FFFFFFF}};
  vexa::video::CursorPacketHelper helper;
  for (const Row& row : rows) {
    json meta = CursorMeta(row.type, row.w, row.h);
    const Bytes wire = Concat(helper.PackHeader({}, meta), Bytes(5, 1));
    json back = {{"keep", true}};
    EXPECT_EQ(helper.UnpackHeader(wire.data(), wire.size(), back).dataSize, 5u) << row.w << "x" << row.h;
    EXPECT_EQ(back, (json{{"keep", true}}));
  }
  // The largest image that fits: 132,710,400 bytes.
  size_t size = 0;
  EXPECT_TRUE(CursorPacket::DataSize(2, 5760, 5760, &size));
  EXPECT_EQ(size, 132710400u);
}

TEST(MessageHeader, TimestampFromTheInjectedClock) {
  vexa::video::MessagePacketHelper helper([] { return uint64_t{4294967301}; });
  json meta = {{"id", 0x01020304}};
  const Bytes h = helper.PackHeader(Bytes(3), meta);
  EXPECT_EQ(Hex(h), "01 02 03 04 00 00 00 03 00 00 00 05 00 00 00 00");
  EXPECT_EQ(meta, (json{{"id", 0x01020304}, {"timestamp", 5}}));
  json empty = json::object();
  EXPECT_THROW(helper.PackHeader({}, empty), json::out_of_range);
}

TEST(MessageHeader, UnpackReadsTheTimestampAsSixtyFourBits) {
  vexa::video::MessagePacketHelper helper([] { return uint64_t{4294967301}; });
  json meta = {{"id", 85}};
  const Bytes h = helper.PackHeader(Bytes(2), meta);
  json back = json::object();
  const auto header = helper.UnpackHeader(h.data(), h.size(), back);
  EXPECT_EQ(header.id, 85u);
  EXPECT_EQ(header.payloadSize, 2u);
  EXPECT_EQ(back.at("id"), 85);
  EXPECT_EQ(back.at("timestamp").get<uint64_t>(), 21474836480ull);
}

TEST(CapabilityHeader, OneByteThenTheRest) {
  Framed<CapabilityPacket> f;
  f.node->Pack({7, 8}, json{{"capabilityId", 3}});
  EXPECT_EQ(Hex(f.line->packed.at(0).data), "03 07 08");
  EXPECT_THROW(f.node->Pack({7}, json::object()), json::out_of_range);
  const Bytes wire = pipe_node_test::Pattern(2, 10);
  f.node->Unpack(Bytes(wire), json::object());
  ASSERT_EQ(f.user->unpacked.size(), 1u);
  EXPECT_EQ(f.user->unpacked[0].data, Bytes(wire.begin() + 1, wire.end()));
  EXPECT_EQ(f.user->unpacked[0].meta.at("capabilityId"), wire[0]);
}

}  // namespace
