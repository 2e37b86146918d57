#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "remote_input/common/data/input_event.h"
#include "test_util.h"

namespace vexa {
namespace ril {
namespace {

enum class Kind { kHeader, kMouse, kWheel, kTouch, kKeyboard, kPen };

struct DecodeCase {
  const char* name;
  Kind kind;
  std::vector<uint8_t> bytes;
  bool ok;
  // The record's text after the call (a failed decode leaves the record as it was).
  std::string text;
  // A log line that must appear, with its level letter.
  std::string log;
  char level;
};

// The case's name in GoogleTest's listing.

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

template <typename Event>
std::pair<bool, std::string> Decode(const std::vector<uint8_t>& bytes, Event sentinel) {
  Event e = sentinel;
  bool ok = Deserialize(bytes.data(), bytes.size(), e);
  return {ok, ToString(e)};
}

const MouseEvent kMouseSentinel{7, 7, 7};
const std::string kMouseSentinelText = "Mouse Event: x [7] , y [7] , status [7]";

std::vector<uint8_t> MouseBytes() { return {0x00, 0xFF, 0x00, 0x0E, 0, 0, 0, 0, 0x01, 0x00, 0x02, 0x00, 0x00, 0x01}; }

std::vector<uint8_t> With(std::vector<uint8_t> b, size_t at, uint8_t v) {
  b[at] = v;
  return b;
}

std::vector<DecodeCase> Cases() {
  auto size16 = With(MouseBytes(), 3, 16);
  size16.push_back(0xAA);
  size16.push_back(0xBB);
  auto short13 = MouseBytes();
  short13.pop_back();
  auto keyboard11 = ritest::KeyboardPacket(0x0601, 1);
  keyboard11.pop_back();
  auto wheel_as_mouse = ritest::Header(1, 14);
  wheel_as_mouse.resize(14, 0);
  return {
      {"mouse", Kind::kMouse, MouseBytes(), true, "Mouse Event: x [256] , y [512] , status [1]", "", 0},
      {"bad_inverted_type", Kind::kMouse, With(MouseBytes(), 1, 0xFE), false, kMouseSentinelText,
       "fail to Deserialize packet header", 'E'},
      {"size_above_needed", Kind::kMouse, size16, true, "Mouse Event: x [256] , y [512] , status [1]",
       "Packet size 16 in header is greater than needed 14", 'W'},
      {"size_below_needed", Kind::kMouse, With(MouseBytes(), 3, 13), false, kMouseSentinelText,
       "Packet size 13 in header is less than needed 14, maybe uncompatible protocol", 'E'},
      {"buffer_13", Kind::kMouse, short13, false, kMouseSentinelText, "buffer size 13 is not enough for make a event",
       'W'},
      {"header_5", Kind::kHeader, {0x00, 0xFF, 0x00, 0x0E, 0x00}, false, "",
       "buffer size 5 is not enough for make a header", 'W'},
      {"header_ok", Kind::kHeader, MouseBytes(), true, "", "", 0},
      {"wheel_negative", Kind::kWheel, ritest::Concat({ritest::Header(1, 10), {0xFF, 0x88}}), true, "Wheel Event: delta [-120]",
       "", 0},
      {"touch", Kind::kTouch,
       ritest::Concat({ritest::Header(2, 24), {0x00, 0x00, 0x01, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x06, 0x00, 0x03, 0x00,
                                       0x04, 0x00, 0x05}}),
       true,
       "Touch Event: id [258] , x [1] , y [2] , major [3] , minor [4] , pressure [5] , orientation [6] , status [0]",
       "", 0},
      {"keyboard", Kind::kKeyboard, ritest::KeyboardPacket(0x0601, 1), true, "Keyboard Event: code [1537] , status [1]",
       "", 0},
      {"keyboard_11", Kind::kKeyboard, keyboard11, false, "Keyboard Event: code [0] , status [0]",
       "buffer size 11 is not enough for make a event", 'W'},
      {"pen", Kind::kPen,
       ritest::Concat({ritest::Header(4, 20), {0x01, 0x00, 0x02, 0x00, 0x01, 0xEE, 0x03, 0x00, 9, 8, 7, 0xEE}}), true,
       "Pen Event: x [256] , y [512] , status [1] , pressure [768] , x_tilt [9] , y_tilt [8] , twist [7]", "", 0},
      {"wheel_read_as_mouse", Kind::kMouse, wheel_as_mouse, false, kMouseSentinelText, "current packet is not event 0",
       'E'},
  };
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesOrRejectsWithTheExpectedLog) {
  const DecodeCase& c = GetParam();
  ritest::LogMark mark;
  std::pair<bool, std::string> got;
  switch (c.kind) {
    case Kind::kHeader: {
      EventPacketHeader h;
      got = {Deserialize(c.bytes.data(), c.bytes.size(), h), ""};
      if (got.first) {
        EXPECT_EQ(h.type, 0);
        EXPECT_EQ(h.size, 14);
      }
      break;
    }
    case Kind::kMouse:
      got = Decode(c.bytes, kMouseSentinel);
      break;
    case Kind::kWheel:
      got = Decode(c.bytes, WheelEvent{});
      break;
    case Kind::kTouch:
      got = Decode(c.bytes, TouchEvent{});
      break;
    case Kind::kKeyboard:
      got = Decode(c.bytes, KeyboardEvent{});
      break;
    case Kind::kPen:
      got = Decode(c.bytes, PenEvent{});
      break;
  }
  EXPECT_EQ(got.first, c.ok);
  EXPECT_EQ(got.second, c.text);
  if (!c.log.empty()) {
    EXPECT_EQ(mark.Count(c.log, c.level), 1u) << c.log;
  }
  if (c.ok && c.log.empty()) {
    EXPECT_EQ(mark.Count("[REMOTE_INPUT", 'W') + mark.Count("[REMOTE_INPUT", 'E'), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Packets, DecodeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeTest, NullBufferIsRejected) {
  EventPacketHeader h;
  EXPECT_FALSE(Deserialize(nullptr, 100, h));
  MouseEvent m;
  EXPECT_FALSE(Deserialize(nullptr, 100, m));
}

TEST(DecodeTest, EveryShortLengthOfEveryKindIsRejected) {
  // A valid packet of each kind cut short at every length: no decode, no read past the end.
  const std::vector<std::vector<uint8_t>> packets = {MouseBytes(), ritest::KeyboardPacket(1, 0),
                                                     ritest::TouchPacket(1, 2, 3, 0)};
  for (const auto& full : packets) {
    for (size_t n = 0; n < full.size(); ++n) {
      std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      MouseEvent m;
      KeyboardEvent k;
      TouchEvent t;
      EXPECT_FALSE(Deserialize(cut.data(), cut.size(), m) && full[0] == 0);
      EXPECT_FALSE(Deserialize(cut.data(), cut.size(), k) && full[0] == 3);
      EXPECT_FALSE(Deserialize(cut.data(), cut.size(), t) && full[0] == 2);
    }
  }
}

}  // namespace
}  // namespace ril
}  // namespace vexa
