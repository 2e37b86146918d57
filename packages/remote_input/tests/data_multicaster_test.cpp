#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "remote_input/server/data/data_multicaster.h"
#include "test_util.h"

namespace vexa {
namespace ril {
namespace {

using ritest::Recorded;

std::string Text(const Recorded& r) {
  switch (r.kind) {
    case Recorded::kMouse:
      return ToString(r.mouse);
    case Recorded::kWheel:
      return ToString(r.wheel);
    case Recorded::kTouch:
      return ToString(r.touch);
    case Recorded::kKeyboard:
      return ToString(r.key);
    case Recorded::kPen:
      return ToString(r.pen);
  }
  return "";
}

struct Step {
  enum Op { kTouch, kKey, kAdvance, kClean } op;
  uint32_t id = 0;  // touch id or key code
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t status = 0;
  uint64_t ms = 0;
};

Step Touch(uint32_t id, uint8_t status, uint16_t x = 0, uint16_t y = 0) { return {Step::kTouch, id, x, y, status, 0}; }
Step Key(uint16_t code, uint8_t status) { return {Step::kKey, code, 0, 0, status, 0}; }
Step Advance(uint64_t ms) { return {Step::kAdvance, 0, 0, 0, 0, ms}; }
Step Clean() { return {Step::kClean}; }

std::string T(uint32_t id, uint16_t x, uint16_t y, int status) {
  TouchEvent e;
  e.id = id;
  e.x = x;
  e.y = y;
  e.status = static_cast<uint8_t>(status);
  return ToString(e);
}
std::string K(uint16_t code, int status) {
  KeyboardEvent e;
  e.code = code;
  e.status = static_cast<uint8_t>(status);
  return ToString(e);
}

struct LogExpect {
  std::string text;
  char level;
  size_t count;
};

struct HoldCase {
  const char* name;
  uint64_t start_ms;
  std::vector<Step> steps;
  std::vector<std::string> delivered;
  std::vector<LogExpect> logs;
  size_t held_touches;
  size_t held_keys;
};

// The case's name in GoogleTest's listing.

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

std::vector<HoldCase> HoldCases() {
  // A finger updated every 100 ms while the millisecond count passes 2^32.
  std::vector<Step> wrap{Touch(1, 0, 5, 5)};
  std::vector<std::string> wrap_out{T(1, 5, 5, 0)};
  for (int i = 0; i < 30; ++i) {
    wrap.push_back(Advance(100));
    wrap.push_back(Touch(1, 1, 5, 5));
    wrap_out.push_back(T(1, 5, 5, 1));
  }
  return {
      {"move_before_down_dropped",
       1000,
       {Touch(5, 1, 1, 1), Touch(5, 0, 2, 2), Touch(5, 1, 3, 3)},
       {T(5, 2, 2, 0), T(5, 3, 3, 1)},
       {{"Touch move event before touch down, ignored", 'W', 1}},
       1,
       0},
      {"up_not_held_dropped_silently", 1000, {Touch(9, 2)}, {}, {{"[REMOTE_INPUT", 'W', 0}}, 0, 0},
      {"up_releases_the_touch", 1000, {Touch(4, 0, 1, 1), Touch(4, 2, 1, 1)}, {T(4, 1, 1, 0), T(4, 1, 1, 2)}, {}, 0, 0},
      {"stale_touch_purged",
       1000,
       {Touch(1, 0, 10, 20), Touch(1, 1, 30, 40), Advance(600), Touch(2, 0, 7, 8)},
       {T(1, 10, 20, 0), T(1, 30, 40, 1), T(2, 7, 8, 0), T(1, 30, 40, 2)},
       {{"Remove outdate touch event " + T(1, 30, 40, 1) + ", last update time: 1000, now: 1600", 'W', 1}},
       1,
       0},
      {"touch_at_500_ms_kept",
       1000,
       {Touch(1, 0, 10, 20), Advance(500), Touch(2, 0, 7, 8)},
       {T(1, 10, 20, 0), T(2, 7, 8, 0)},
       {{"Remove outdate touch event", 'W', 0}},
       2,
       0},
      {"stale_key_purged",
       1000,
       {Key(0x0601, 0), Advance(15001), Key(0x0602, 0)},
       {K(0x0601, 0), K(0x0602, 0), K(0x0601, 1)},
       {{"Remove outdate key event " + K(0x0601, 0) + ", last update time: 1000, now: 16001", 'W', 1}},
       0,
       1},
      {"release_not_held",
       1000,
       {Key(0x0601, 1)},
       {},
       {{"Keyboard release event " + K(0x0601, 1) + " has been up", 'W', 1}},
       0,
       0},
      {"clean_in_id_order_then_keys",
       1000,
       {Touch(3, 0, 3, 3), Touch(1, 0, 1, 1), Key(0x0104, 0), Clean()},
       {T(3, 3, 3, 0), T(1, 1, 1, 0), K(0x0104, 0), T(1, 1, 1, 2), T(3, 3, 3, 2), K(0x0104, 1)},
       {{"Clean touch event", 'W', 2}, {"Clean keyboard event " + K(0x0104, 0), 'W', 1}},
       0,
       0},
      {"clock_past_32_bits_no_false_up", (uint64_t{1} << 32) - 1000, wrap, wrap_out,
       {{"Remove outdate touch event", 'W', 0}}, 1, 0},
  };
}

class HoldTest : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldTest, DeliversAndRemembers) {
  const HoldCase& c = GetParam();
  uint64_t now = c.start_ms;
  auto sink = std::make_shared<ritest::RecordingSink>();
  DataMulticaster multicaster([&now] { return now; });
  multicaster.AddSink(sink);
  ritest::LogMark mark;
  for (const Step& s : c.steps) {
    switch (s.op) {
      case Step::kTouch: {
        TouchEvent e;
        e.id = s.id;
        e.x = s.x;
        e.y = s.y;
        e.status = s.status;
        multicaster.Handle(e);
        break;
      }
      case Step::kKey: {
        KeyboardEvent e;
        e.code = static_cast<uint16_t>(s.id);
        e.status = s.status;
        multicaster.Handle(e);
        break;
      }
      case Step::kAdvance:
        now += s.ms;
        break;
      case Step::kClean:
        multicaster.CleanEvents();
        break;
    }
  }
  std::vector<std::string> got;
  for (const auto& r : sink->events()) got.push_back(Text(r));
  EXPECT_EQ(got, c.delivered);
  for (const auto& l : c.logs) EXPECT_EQ(mark.Count(l.text, l.level), l.count) << l.text;
  EXPECT_EQ(multicaster.HeldTouchCount(), c.held_touches);
  EXPECT_EQ(multicaster.HeldKeyCount(), c.held_keys);
}

INSTANTIATE_TEST_SUITE_P(Sequences, HoldTest, ::testing::ValuesIn(HoldCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataMulticasterTest, DestructionReleasesWhatIsHeld) {
  auto sink = std::make_shared<ritest::RecordingSink>();
  {
    DataMulticaster multicaster([] { return uint64_t{1}; });
    multicaster.AddSink(sink);
    TouchEvent t;
    t.id = 2;
    t.x = 9;
    multicaster.Handle(t);
    KeyboardEvent k;
    k.code = 0x0201;
    multicaster.Handle(k);
    sink->Clear();
  }
  const auto events = sink->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(Text(events[0]), T(2, 9, 0, 2));
  EXPECT_EQ(Text(events[1]), K(0x0201, 1));
}

TEST(DataMulticasterTest, EverySinkGetsEveryEventInOrder) {
  auto a = std::make_shared<ritest::RecordingSink>();
  auto b = std::make_shared<ritest::RecordingSink>();
  DataMulticaster multicaster([] { return uint64_t{1}; });
  multicaster.AddSink(a);
  multicaster.AddSink(b);
  multicaster.Handle(WheelEvent{-120});
  multicaster.Handle(PenEvent{1, 2, 1, 3, 4, 5, 6});
  multicaster.Handle(MouseEvent{1, 2, 0});
  for (const auto& sink : {a, b}) {
    const auto events = sink->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].wheel.delta, -120);
    EXPECT_EQ(events[1].pen.pressure, 3);
    EXPECT_EQ(events[2].mouse.y, 2);
  }
}

// Rotation 1 and a desktop of 1920x1080 shown on a 3840x2400 panel.
MonitorQueries Rotated() {
  MonitorQueries q;
  q.primary_rotation = [] { return 1; };
  q.primary_resolution = [] { return MonitorResolution{{1920, 1080}, {3840, 2400}}; };
  return q;
}

struct OptionCase {
  const char* name;
  uint32_t option;
  // (x, y) reaching the sink for a touch at (0, 0) and a mouse event at (0, 0)
  std::pair<uint16_t, uint16_t> touch;
  std::pair<uint16_t, uint16_t> mouse;
};

// The case's name in GoogleTest's listing.

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTest, AppliesTheCorrectorsTheSinkAsksFor) {
  const OptionCase& c = GetParam();
  auto sink = std::make_shared<ritest::RecordingSink>(c.option);
  uint64_t now = 1000;
  DataMulticaster multicaster([&now] { return now; }, Rotated());
  multicaster.AddSink(sink);
  TouchEvent t;
  t.id = 1;
  multicaster.Handle(t);
  multicaster.Handle(MouseEvent{0, 0, 0});
  // A purge and a clean: their synthetic ups carry the stored, uncorrected position.
  now += 501;
  TouchEvent other;
  other.id = 2;
  other.x = 100;
  multicaster.Handle(other);
  multicaster.CleanEvents();
  const auto events = sink->events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(std::make_pair(events[0].touch.x, events[0].touch.y), c.touch);
  EXPECT_EQ(std::make_pair(events[1].mouse.x, events[1].mouse.y), c.mouse);
  EXPECT_EQ(Text(events[3]), T(1, 0, 0, 2));
  EXPECT_EQ(Text(events[4]), T(2, 100, 0, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionTest,
    ::testing::Values(OptionCase{"none", 0, {0, 0}, {0, 0}},
                      // rotation turns (0,0) into (0,65535); origin maps y 65535 onto 62258
                      OptionCase{"touch_rotation_then_origin", 0x10001, {0, 62258}, {0, 0}},
                      OptionCase{"touch_rotation", 0x1, {0, 65535}, {0, 0}},
                      OptionCase{"touch_origin", 0x10000, {0, 3276}, {0, 0}},
                      OptionCase{"mouse_rotation", 0x100, {0, 0}, {0, 65535}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ril
}  // namespace vexa
