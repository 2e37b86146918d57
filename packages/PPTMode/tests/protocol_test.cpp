// Protocols X5 and X3: golden bytes, stuffing, parsing, and the stream cutter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PPTMode/protocol/protocol_x3.h"
#include "PPTMode/protocol/protocol_x5.h"
#include "PPTMode/protocol/stream_cutter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using ppt::DecodeData;
using ppt::EncodeData;
using ppt::ProtocolX3;
using ppt::ProtocolX5;
using ppt::StreamCutter;

class UuidScope {
 public:
  explicit UuidScope(const std::string& uuid) { ppt::IProtocol::SetUUID(uuid); }
  ~UuidScope() { ppt::IProtocol::SetUUID(""); }
};

Bytes Unframe(const Bytes& wire) {
  EXPECT_GE(wire.size(), 2u);
  EXPECT_EQ(wire.front(), 0x7B);
  EXPECT_EQ(wire.back(), 0x7D);
  return DecodeData(wire.data() + 1, static_cast<uint32_t>(wire.size() - 2));
}

Bytes Utf16le(const std::string& ascii) {
  Bytes out;
  for (char c : ascii) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  return out;
}

TEST(ProtocolX5Test, HeartbeatAfterResetIsTheGoldenFrame) {
  ProtocolX5 x5;
  x5.Reset();
  const Bytes wire = x5.GenerateData(1);
  Bytes expected{0x00, 0x01, 0x00, 0x00};
  expected.insert(expected.end(), x5.session_id().begin(), x5.session_id().end());
  expected.insert(expected.end(), {0x02, 0x02, 0x00, 0x00, 0x01});
  uint8_t check = 0;
  for (uint8_t b : expected) check ^= b;
  expected.push_back(check);
  ASSERT_EQ(expected.size(), 26u);

  Bytes framed{0x7B};
  const Bytes stuffed = EncodeData(expected);
  framed.insert(framed.end(), stuffed.begin(), stuffed.end());
  framed.push_back(0x7D);
  EXPECT_EQ(wire, framed);
  EXPECT_EQ(Unframe(wire), expected);
}

TEST(ProtocolX5Test, BodiesAndSequenceByKind) {
  UuidScope uuid("u");
  ProtocolX5 x5;
  x5.Reset();
  x5.GenerateData(1);
  Bytes body257(29, 0x00);
  body257[4] = 0x01;
  const struct {
    uint32_t kind;
    Bytes body;
  } cases[] = {
      {2, {0x00, 0x75}},
      {256, Bytes(8, 0x00)},
      {257, body257},
      {9, {}},
  };
  uint16_t sequence = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const Bytes raw = Unframe(x5.GenerateData(c.kind));
    ASSERT_EQ(raw.size(), 26u + c.body.size());
    EXPECT_EQ(raw[0] << 8 | raw[1], static_cast<int>(c.kind));
    EXPECT_EQ(raw[2] << 8 | raw[3], static_cast<int>(c.body.size()));
    EXPECT_EQ(raw[23] << 8 | raw[24], sequence++);
    EXPECT_EQ(Bytes(raw.begin() + 25, raw.end() - 1), c.body);
    uint8_t check = 0;
    for (size_t i = 0; i + 1 < raw.size(); ++i) check ^= raw[i];
    EXPECT_EQ(raw.back(), check);
  }
}

TEST(ProtocolX5Test, EmptyUuidGivesTheBareAuthBody) {
  ppt::IProtocol::SetUUID("");
  ProtocolX5 x5;
  x5.Reset();
  const Bytes raw = Unframe(x5.GenerateData(2));
  EXPECT_EQ(Bytes(raw.begin() + 25, raw.end() - 1), Bytes{0x00});
}

TEST(ProtocolX5Test, SpecialSessionIdBytesAreStuffedOnTheWire) {
  const struct {
    uint8_t byte;
    Bytes wire;
  } cases[] = {{0x7A, {0x7A, 0x01}}, {0x7B, {0x7A, 0x02}}, {0x7D, {0x7E, 0x02}}, {0x7E, {0x7E, 0x01}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    ProtocolX5 x5;
    size_t at = 16;
    for (int tries = 0; tries < 100000 && at == 16; ++tries) {
      x5.Reset();
      const auto& id = x5.session_id();
      at = static_cast<size_t>(std::find(id.begin(), id.end(), c.byte) - id.begin());
    }
    ASSERT_LT(at, 16u) << "no session id with the byte";
    const Bytes wire = x5.GenerateData(1);
    // The header before the session id has no special bytes: it starts at wire offset 5.
    const auto& id = x5.session_id();
    const Bytes before = EncodeData(Bytes(id.begin(), id.begin() + at));
    const size_t offset = 5 + before.size();
    ASSERT_LE(offset + 2, wire.size());
    EXPECT_EQ(Bytes(wire.begin() + offset, wire.begin() + offset + 2), c.wire);
    EXPECT_EQ(std::count(wire.begin() + 1, wire.end() - 1, 0x7B), 0);
    EXPECT_EQ(std::count(wire.begin() + 1, wire.end() - 1, 0x7D), 0);
  }
}

TEST(ProtocolX5Test, ResetTakesANewSessionAndRestartsTheSequence) {
  ProtocolX5 x5;
  x5.Reset();
  const auto first = x5.session_id();
  x5.GenerateData(1);
  x5.GenerateData(1);
  x5.Reset();
  EXPECT_NE(x5.session_id(), first);
  const Bytes raw = Unframe(x5.GenerateData(1));
  EXPECT_EQ(raw[23] << 8 | raw[24], 1);
}

TEST(StuffingTest, SpecialBytesAreEscaped) {
  const struct {
    uint8_t in;
    Bytes out;
  } cases[] = {{0x7A, {0x7A, 0x01}}, {0x7B, {0x7A, 0x02}}, {0x7D, {0x7E, 0x02}},
               {0x7E, {0x7E, 0x01}}, {0x7C, {0x7C}},       {0x00, {0x00}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.in));
    EXPECT_EQ(EncodeData({c.in}), c.out);
  }
}

TEST(StuffingTest, DecodeUndoesEncodeForEveryByteAndRandomStrings) {
  Bytes all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b));
  Bytes encoded = EncodeData(all);
  EXPECT_EQ(DecodeData(encoded.data(), static_cast<uint32_t>(encoded.size())), all);

  std::mt19937 rng(7);
  // Few distinct values so that escapes meet each other often.
  std::uniform_int_distribution<int> pick(0, 5);
  const uint8_t alphabet[] = {0x7A, 0x7B, 0x7D, 0x7E, 0x01, 0x02};
  for (int round = 0; round < 500; ++round) {
    Bytes data(static_cast<size_t>(round % 40));
    for (auto& b : data) b = alphabet[pick(rng)];
    encoded = EncodeData(data);
    ASSERT_EQ(DecodeData(encoded.data(), static_cast<uint32_t>(encoded.size())), data);
  }
}

TEST(StuffingTest, DecodeDecidesOnTheRawByteBefore) {
  const struct {
    Bytes in;
    Bytes out;
  } cases[] = {
      {{0x7A, 0x7A, 0x02}, {0x7B}},
      {{0x7A, 0x03, 0x41}, {0x41}},
      {{0x7E, 0x7E, 0x01}, {0x7E}},
      {{0x7A}, {}},
      {{0x7A, 0x01, 0x02}, {0x7A, 0x02}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeData(c.in.data(), static_cast<uint32_t>(c.in.size())), c.out);
}

TEST(ProtocolX5Test, ParseData) {
  ProtocolX5 sender;
  sender.Reset();
  const Bytes page_up = sender.GenerateData(0x8111);
  Bytes bad_check = Unframe(page_up);
  bad_check.back() ^= 0xFF;
  bad_check[3] = 0x09;  // wrong length field as well
  Bytes bad_wire{0x7B};
  const Bytes stuffed = EncodeData(bad_check);
  bad_wire.insert(bad_wire.end(), stuffed.begin(), stuffed.end());
  bad_wire.push_back(0x7D);
  Bytes short_frame{0x7B};
  short_frame.insert(short_frame.end(), 23, 0x81);
  short_frame.push_back(0x7D);  // 24 bytes after unstuffing, the brace included

  const struct {
    const char* name;
    Bytes in;
    uint32_t action;
  } cases[] = {
      {"page up", page_up, 0x8111},
      {"wrong check and length", bad_wire, 0x8111},
      {"no opening brace", Bytes(page_up.begin() + 1, page_up.end()), 0},
      {"no closing brace", Bytes(page_up.begin(), page_up.end() - 1), 0},
      {"too short", short_frame, 0},
      {"empty", {}, 0},
      {"lone brace", {0x7B}, 0},
  };
  ProtocolX5 x5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(x5.ParseData(c.in.data(), static_cast<uint32_t>(c.in.size())), c.action);
  }
}

TEST(ProtocolX3Test, GenerateDataIsUtf16leWithoutBomOrTerminator) {
  {
    UuidScope uuid("u");
    EXPECT_EQ(ProtocolX3().GenerateData(17),
              Utf16le("<prot><msg mode='17' uid='u' isHandled='false' fileName='' size='0' total='-1' "
                      "current='-1' platform='2'/></prot>"));
  }
  EXPECT_EQ(ProtocolX3().GenerateData(24),
            Utf16le("<prot><msg mode='24' uid='' isHandled='false' fileName='' size='0' total='-1' "
                    "current='-1' platform='2'/></prot>"));
}

TEST(ProtocolX3Test, ParseData) {
  Bytes odd = Utf16le("<prot><msg mode='19'/></prot>");
  odd.push_back(0);
  const struct {
    const char* name;
    Bytes in;
    uint32_t mode;
  } cases[] = {
      {"page down", ProtocolX3().GenerateData(19), 19},
      {"page up", Utf16le("<prot><msg mode=\"20\" uid='x'/></prot>"), 20},
      {"not well-formed", Utf16le("<prot><msg mode='19'/>"), 0},
      {"no msg", Utf16le("<prot><note mode='19'/></prot>"), 0},
      {"no mode", Utf16le("<prot><msg uid='19'/></prot>"), 0},
      {"other root", Utf16le("<other><msg mode='19'/></other>"), 0},
      {"not a number", Utf16le("<prot><msg mode='abc'/></prot>"), 0},
      {"odd length", odd, 0},
      {"doctype", Utf16le("<!DOCTYPE prot [<!ENTITY m '19'>]><prot><msg mode='&m;'/></prot>"), 0},
      {"empty", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProtocolX3().ParseData(c.in.data(), static_cast<uint32_t>(c.in.size())), c.mode);
  }
}

TEST(ProtocolX3Test, ParseDataReadsUnalignedBytes) {
  const Bytes message = ProtocolX3().GenerateData(20);
  Bytes shifted(1, 0xEE);
  shifted.insert(shifted.end(), message.begin(), message.end());
  EXPECT_EQ(ProtocolX3().ParseData(shifted.data() + 1, static_cast<uint32_t>(message.size())), 20u);
}

TEST(StreamCutterTest, X5FramesAcrossReads) {
  ProtocolX5 x5;
  x5.Reset();
  const Bytes a = x5.GenerateData(0x8112);
  const Bytes b = x5.GenerateData(0x8111);
  Bytes stream{0x01, 0x02};  // junk before the first frame
  stream.insert(stream.end(), a.begin(), a.end());
  stream.insert(stream.end(), b.begin(), b.end());

  StreamCutter cutter(StreamCutter::Format::kX5);
  std::vector<Bytes> frames;
  size_t from = 0;
  for (size_t split : {size_t{5}, size_t{30}, stream.size()}) {
    auto got = cutter.Feed(stream.data() + from, split - from);
    frames.insert(frames.end(), got.begin(), got.end());
    from = split;
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], a);
  EXPECT_EQ(frames[1], b);
  EXPECT_EQ(cutter.pending(), 0u);
}

TEST(StreamCutterTest, X5FrameRestartedBeforeItsEndKeepsTheLastStart) {
  ProtocolX5 x5;
  x5.Reset();
  const Bytes a = x5.GenerateData(0x8112);
  Bytes stream{0x7B, 0x10, 0x11};
  stream.insert(stream.end(), a.begin(), a.end());
  auto frames = StreamCutter(StreamCutter::Format::kX5).Feed(stream.data(), stream.size());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], a);
}

TEST(StreamCutterTest, X3TextsEndAtTheClosingTag) {
  const Bytes a = ProtocolX3().GenerateData(19);
  const Bytes b = ProtocolX3().GenerateData(20);
  Bytes stream = a;
  stream.insert(stream.end(), b.begin(), b.end());
  StreamCutter cutter(StreamCutter::Format::kX3);
  auto first = cutter.Feed(stream.data(), a.size() + 7);  // a and half of b's first character
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], a);
  auto second = cutter.Feed(stream.data() + a.size() + 7, stream.size() - a.size() - 7);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], b);
}

TEST(StreamCutterTest, PartialMessageIsDroppedPastTheLimit) {
  for (auto format : {StreamCutter::Format::kX5, StreamCutter::Format::kX3}) {
    StreamCutter cutter(format, 1024);
    Bytes start{0x7B};
    start.resize(600, 0x41);
    EXPECT_TRUE(cutter.Feed(start.data(), start.size()).empty());
    EXPECT_EQ(cutter.pending(), 600u);
    EXPECT_TRUE(cutter.Feed(start.data() + 1, 599).empty());
    EXPECT_EQ(cutter.pending(), 0u);
    // The next message is cut normally.
    ProtocolX5 x5;
    x5.Reset();
    const Bytes next = format == StreamCutter::Format::kX5 ? x5.GenerateData(0x8100) : ProtocolX3().GenerateData(18);
    auto got = cutter.Feed(next.data(), next.size());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], next);
  }
}

}  // namespace
