#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_video/data/message_packet.h"
#include "mirror_video/data/pipe_node/buffer_feedback_pipe_node.h"
#include "mirror_video/data/pipe_node/cursor_size_optimize_pipe_node.h"
#include "mirror_video/data/pipe_node/message_convert_pipe_node.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa_fixtures/node_links.h"
#include "vexa_fixtures/pipe_node_test_util.h"
#include "testsupport/param_names.h"

namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using pipe_node_test::Hex;
using pipe_node_test::Probe;
using vexa::video::BufferFeedbackPipeNode;
using vexa::video::CursorSizeOptimizePipeNode;
using vexa::video::MessageConvertPipeNode;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A node between two probes: user side and line side.
template <typename Node>
struct Between {
  Between() { pipe_node_test::Link({user, node, line}); }
  ~Between() { pipe_node_test::Unlink({user, node, line}); }
  std::shared_ptr<Probe> user = std::make_shared<Probe>();
  std::shared_ptr<Node> node = std::make_shared<Node>();
  std::shared_ptr<Probe> line = std::make_shared<Probe>();
};

TEST(PipeNodeNames, FixedNames) {
  EXPECT_EQ(BufferFeedbackPipeNode().GetName(), "Buffer feedback");
  EXPECT_EQ(CursorSizeOptimizePipeNode().GetName(), "Cursor size optimize");
  EXPECT_EQ(MessageConvertPipeNode().GetName(), "Message converter");
}

TEST(BufferFeedback, OverThresholdIsBusyElseNextAnswers) {
  Between<BufferFeedbackPipeNode> b;
  b.node->SetBufferCount(3);
  EXPECT_FALSE(b.node->IsBusy());
  b.line->busy = true;
  EXPECT_TRUE(b.node->IsBusy());
  b.line->busy = false;
  EXPECT_TRUE(testsupport::GrepOwnLog("Server buffer count").empty());

  b.node->SetBufferCount(4);
  EXPECT_TRUE(b.node->IsBusy());
  EXPECT_TRUE(b.node->IsBusy());
  const auto lines = testsupport::GrepOwnLog("Server buffer count = 4, over 3");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("[I]"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("[T]"), std::string::npos) << lines[1];

  b.node->SetBufferCountThreshold(5);
  EXPECT_FALSE(b.node->IsBusy());
}

TEST(BufferFeedback, ThresholdOfZeroOrLessIsRefused) {
  Between<BufferFeedbackPipeNode> b;
  b.node->SetBufferCountThreshold(0);
  b.node->SetBufferCountThreshold(-2);
  EXPECT_EQ(testsupport::GrepOwnLog("buffer count threshold must be greater than to 0").size(), 2u);
  b.node->SetBufferCount(3);
  EXPECT_FALSE(b.node->IsBusy());
  b.node->SetBufferCount(4);
  EXPECT_TRUE(b.node->IsBusy());
}

TEST(BufferFeedback, PassesMessagesBothWays) {
  Between<BufferFeedbackPipeNode> b;
  b.node->Pack({1, 2}, json{{"k", 1}});
  b.node->Unpack({3}, json{{"k", 2}});
  ASSERT_EQ(b.line->packed.size(), 1u);
  EXPECT_EQ(b.line->packed[0].data, (Bytes{1, 2}));
  EXPECT_EQ(b.line->packed[0].meta, (json{{"k", 1}}));
  ASSERT_EQ(b.user->unpacked.size(), 1u);
  EXPECT_EQ(b.user->unpacked[0].data, (Bytes{3}));
  EXPECT_EQ(b.user->unpacked[0].meta, (json{{"k", 2}}));
}

TEST(CursorReduction, SizesAndType) {
  Between<CursorSizeOptimizePipeNode> c;
  c.node->Pack(Bytes(4096, 0x80), json::object());
  c.node->Pack(Bytes(6, 0xFF), json{{"cursorType", 2}});
  c.node->Pack({}, json{{"cursorType", 2}});
  ASSERT_EQ(c.line->packed.size(), 3u);
  EXPECT_EQ(c.line->packed[0].data.size(), 1024u);
  EXPECT_EQ(c.line->packed[0].meta.at("cursorType"), 4);
  EXPECT_EQ(c.line->packed[1].data, (Bytes{0xFF}));
  EXPECT_TRUE(c.line->packed[2].data.empty());
  EXPECT_EQ(c.line->packed[2].meta.at("cursorType"), 2);
}

struct PixelCase {
  Bytes pixel;
  uint8_t reduced;
  Bytes expanded;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
  *os << "pixel"; for (const auto b : c.pixel) *os << " " << static_cast<int>(b);
}

class CursorPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(CursorPixels, PackThenUnpack) {
  Between<CursorSizeOptimizePipeNode> c;
  c.node->Pack(GetParam().pixel, json::object());
  ASSERT_EQ(c.line->packed.size(), 1u);
  EXPECT_EQ(c.line->packed[0].data, Bytes{GetParam().reduced});
  c.node->Unpack(Bytes(c.line->packed[0].data), json(c.line->packed[0].meta));
  ASSERT_EQ(c.user->unpacked.size(), 1u);
  EXPECT_EQ(Hex(c.user->unpacked[0].data), Hex(GetParam().expanded));
  EXPECT_EQ(c.user->unpacked[0].meta.at("cursorType"), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, CursorPixels,
                         ::testing::Values(PixelCase{{0x00, 0x00, 0x00, 0xFF}, 0x01, {0x00, 0x00, 0x00, 0xFF}},
                                           PixelCase{{0x80, 0x90, 0x40, 24}, 0x00, {0x00, 0x00, 0x00, 0x00}},
                                           PixelCase{{0xFF, 0xFF, 0xFF, 0xFF}, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF}},
                                           PixelCase{{0x80, 0x90, 0x40, 0xFF}, 0x92, {0x8F, 0x9F, 0x4F, 0xFF}},
                                           PixelCase{{0x10, 0x10, 0x10, 25}, 0x01, {0x00, 0x00, 0x00, 0xFF}},
                                           PixelCase{{0xE0, 0x00, 0x00, 0x80}, 0xE0, {0xEF, 0x1F, 0x0F, 0xFF}}),
                         testsupport::PrintedName());

TEST(CursorReduction, UnpackOtherTypesPassesThrough) {
  Between<CursorSizeOptimizePipeNode> c;
  const Bytes data = pipe_node_test::Pattern(3, 16);
  c.node->Unpack(Bytes(data), json{{"cursorType", 2}});
  ASSERT_EQ(c.user->unpacked.size(), 1u);
  EXPECT_EQ(c.user->unpacked[0].data, data);
  EXPECT_EQ(c.user->unpacked[0].meta, (json{{"cursorType", 2}}));
}

TEST(CursorReduction, UnpackWithoutTypeIsDropped) {
  Between<CursorSizeOptimizePipeNode> c;
  EXPECT_NO_THROW(c.node->Unpack({1, 2}, json::object()));
  EXPECT_NO_THROW(c.node->Unpack({1, 2}, json{{"cursorType", "4"}}));
  EXPECT_TRUE(c.user->unpacked.empty());
  c.node->Unpack({0xFF}, json{{"cursorType", 4}});
  EXPECT_EQ(c.user->unpacked.size(), 1u);
}

TEST(MessageConverter, PackKeepsIdAndMessageOnly) {
  Between<MessageConvertPipeNode> m;
  m.node->Pack(B(R"({"id":85,"message":"{}","idDesc":"x"})"), json::object());
  ASSERT_EQ(m.line->packed.size(), 1u);
  EXPECT_EQ(S(m.line->packed[0].data), "{}");
  EXPECT_EQ(m.line->packed[0].meta, (json{{"id", 85}}));
}

TEST(MessageConverter, UnpackBuildsTheCompactObject) {
  Between<MessageConvertPipeNode> m;
  m.node->Unpack(B("{}"), json{{"id", 85}});
  m.node->Unpack(B("caf\xC3\xA9 \"q\""), json{{"id", 7}});
  ASSERT_EQ(m.user->unpacked.size(), 2u);
  EXPECT_EQ(S(m.user->unpacked[0].data), R"({"id":85,"message":"{}"})");
  EXPECT_EQ(m.user->unpacked[0].meta, (json{{"id", 85}}));
  EXPECT_EQ(S(m.user->unpacked[1].data), "{\"id\":7,\"message\":\"caf\xC3\xA9 \\\"q\\\"\"}");
}

TEST(MessageConverter, PackOfBadTextRaisesToTheSender) {
  Between<MessageConvertPipeNode> m;
  EXPECT_THROW(m.node->Pack(B("not json"), json::object()), json::parse_error);
  EXPECT_THROW(m.node->Pack(B(R"({"id":1} // c)"), json::object()), json::parse_error);
  EXPECT_THROW(m.node->Pack(B(R"({"message":"m"})"), json::object()), json::out_of_range);
  EXPECT_THROW(m.node->Pack(B(R"({"id":1})"), json::object()), json::out_of_range);
  EXPECT_THROW(m.node->Pack(B(R"({"id":"1","message":"m"})"), json::object()), json::type_error);
  EXPECT_TRUE(m.line->packed.empty());
}

// The command connection's receive side: header node under the converter.
TEST(MessageConverter, InvalidUtf8IsDroppedAndTheNextMessageArrives) {
  auto user = std::make_shared<Probe>();
  auto convert = std::make_shared<MessageConvertPipeNode>();
  auto header = std::make_shared<vexa::v1::CustomPacketPipeNode<vexa::video::MessagePacket, true>>("Message");
  auto line = std::make_shared<Probe>();
  pipe_node_test::Link({user, convert, header, line});
  vexa::video::MessagePacketHelper helper;
  Bytes wire;
  for (const Bytes& text : {Bytes{'a', 0xC3, 0x28}, B("next")}) {
    json meta = {{"id", 9}};
    const Bytes h = helper.PackHeader(text, meta);
    wire.insert(wire.end(), h.begin(), h.end());
    wire.insert(wire.end(), text.begin(), text.end());
  }
  EXPECT_NO_THROW(header->Unpack(Bytes(wire), json::object()));
  ASSERT_EQ(user->unpacked.size(), 1u);
  EXPECT_EQ(S(user->unpacked[0].data), R"({"id":9,"message":"next"})");
  EXPECT_FALSE(testsupport::GrepOwnLog("Drop received message of 3 bytes").empty());
  // Without "id" in the meta the message is dropped as well.
  EXPECT_NO_THROW(convert->Unpack(B("x"), json::object()));
  EXPECT_EQ(user->unpacked.size(), 1u);
  pipe_node_test::Unlink({user, convert, header, line});
}

}  // namespace
