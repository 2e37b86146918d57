#include <gtest/gtest.h>

#include <cmath>

#include "dongle_touch/dongle_touch_input_adaptor.h"
#include "platform/pointer_events.h"
#include "testsupport/log_file.h"

namespace {

using Kind = platform::RecordingPointerEvents::Kind;

struct Sample {
  double at;
  int8_t state;
  uint16_t x;
  uint16_t y;
};

struct Expected {
  Kind kind;
  double x;
  double y;
  int count;
};

struct GestureCase {
  const char* name;
  std::vector<Sample> samples;
  std::vector<Expected> legacy;  // before 10.15
  std::vector<Expected> modern;  // 10.15 or later
  bool double_click;
};

constexpr uint16_t P = 4096;

std::vector<GestureCase> Cases() {
  const Expected click1{Kind::kClick, 720, 450, 1};
  const Expected click2{Kind::kClick, 720, 450, 2};
  return {
      {"tap", {{0, 1, P, P}, {0.1, 0, P, P}}, {click1}, {}, false},
      {"double tap",
       {{0, 1, P, P}, {0.1, 0, P, P}, {0.15, 1, P + 20, P + 20}, {0.2, 0, P + 20, P + 20}},
       {click1, click2},
       {click2},
       true},
      {"two slow taps", {{0, 1, P, P}, {0.1, 0, P, P}, {0.25, 1, P, P}, {0.3, 0, P, P}}, {click1, click1}, {}, false},
      {"long press",
       {{0, 1, P, P}, {1.0, 0, P, P}},
       {{Kind::kRightClick, 720, 450, 0}},
       {{Kind::kLeftUp, 720, 450, 0}, {Kind::kRightClick, 720, 450, 0}},
       false},
      {"medium press", {{0, 1, P, P}, {0.5, 0, P, P}}, {click1}, {}, false},
      {"pan",
       {{0, 1, 100, 100}, {0.05, 1, 1000, 1000}, {0.1, 0, 1000, 1000}},
       {{Kind::kLeftDown, 17.578125, 10.986328125, 0},
        {Kind::kLeftDrag, 175.78125, 109.86328125, 0},
        {Kind::kLeftUp, 175.78125, 109.86328125, 0}},
       {},
       false},
      {"lone lift", {{0, 0, P, P}}, {}, {}, false},
  };
}

class Gestures : public ::testing::TestWithParam<bool> {};

TEST_P(Gestures, Table) {
  const bool modern = GetParam();
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto recording = std::make_shared<platform::RecordingPointerEvents>();
    recording->SetDisplays({{1, {0, 0, 1440, 900}}});
    double now = 0;
    DongleTouchInputAdaptor adaptor(recording, [&] { return now; }, [&] { return modern; });
    size_t double_clicks = testsupport::GrepOwnLog("double click").size();
    for (const auto& s : c.samples) {
      now = s.at;
      uint8_t report[6] = {2, uint8_t(s.state), uint8_t(s.x), uint8_t(s.x >> 8), uint8_t(s.y), uint8_t(s.y >> 8)};
      adaptor.SimulateMouseEventWithHIDReport(report);
    }
    const auto& expected = modern ? c.modern : c.legacy;
    auto calls = recording->calls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].kind, expected[i].kind) << i;
      EXPECT_NEAR(calls[i].point.x, expected[i].x, 0.005) << i;
      EXPECT_NEAR(calls[i].point.y, expected[i].y, 0.005) << i;
      EXPECT_EQ(calls[i].count, expected[i].count) << i;
    }
    EXPECT_TRUE(adaptor.eventQueue().empty());
    EXPECT_EQ(adaptor.state(), 0);
    EXPECT_EQ(testsupport::GrepOwnLog("double click").size(), double_clicks + (c.double_click ? 1 : 0));
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, Gestures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Modern") : std::string("Legacy"); });

TEST(TouchAdaptor, TapRemembersItsDownAndDoubleTapClearsIt) {
  auto recording = std::make_shared<platform::RecordingPointerEvents>();
  double now = 0;
  DongleTouchInputAdaptor adaptor(recording, [&] { return now; }, [] { return false; });
  uint8_t down[6] = {2, 1, 0, 0x10, 0, 0x10};
  uint8_t up[6] = {2, 0, 0, 0x10, 0, 0x10};
  adaptor.SimulateMouseEventWithHIDReport(down);
  now = 0.1;
  adaptor.SimulateMouseEventWithHIDReport(up);
  ASSERT_TRUE(adaptor.lastTapEvent().has_value());
  EXPECT_EQ(adaptor.lastTapEvent()->date, 0);
  now = 0.15;
  adaptor.SimulateMouseEventWithHIDReport(down);
  now = 0.2;
  adaptor.SimulateMouseEventWithHIDReport(up);
  EXPECT_FALSE(adaptor.lastTapEvent().has_value());
  // A held touch that has not moved stays queued.
  now = 1;
  adaptor.SimulateMouseEventWithHIDReport(down);
  EXPECT_EQ(adaptor.eventQueue().size(), 1u);
}

TEST(TouchAdaptor, MapsToTheTargetDisplay) {
  auto recording = std::make_shared<platform::RecordingPointerEvents>();
  recording->SetDisplays({{1, {1440, 0, 1920, 1080}}, {2, {0, 0, 1440, 900}}});
  DongleTouchInputAdaptor adaptor(recording, [] { return 0.0; }, [] { return true; });
  auto p = DongleTouchInputAdaptor::LocalPointWithRemotePointInRect({8192, 0}, adaptor.screenRect());
  EXPECT_DOUBLE_EQ(p.x, 3360);
  EXPECT_DOUBLE_EQ(p.y, 0);
  EXPECT_EQ(adaptor.displayID(), 0u);

  adaptor.SetDisplayID(2);
  p = DongleTouchInputAdaptor::LocalPointWithRemotePointInRect({4096, 4096}, adaptor.screenRect());
  EXPECT_DOUBLE_EQ(p.x, 720);
  EXPECT_DOUBLE_EQ(p.y, 450);

  // The same id again reads nothing.
  recording->SetDisplays({{1, {1440, 0, 1920, 1080}}, {2, {100, 100, 800, 600}}});
  adaptor.SetDisplayID(2);
  EXPECT_DOUBLE_EQ(adaptor.screenRect().width, 1440);
  adaptor.SetDisplayID(1);
  EXPECT_DOUBLE_EQ(adaptor.screenRect().x, 1440);
}

TEST(TouchAdaptor, ClosenessUsesTheScreenDiagonal) {
  // Limit on 1440 x 900: 0.075 * 1698 = 127.3.
  EXPECT_TRUE(DongleTouchInputAdaptor::PointCloseToPointInDimension({0, 0}, {127, 0}, 1440, 900));
  EXPECT_FALSE(DongleTouchInputAdaptor::PointCloseToPointInDimension({0, 0}, {128, 0}, 1440, 900));
  EXPECT_FALSE(DongleTouchInputAdaptor::PointCloseToPointInDimension({100, 100}, {1000, 1000}, 1440, 900));
}

}  // namespace
