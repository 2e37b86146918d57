#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "test_util.h"

namespace {

using Kind = platform::RecordingPointerEvents::Kind;

struct Sample {
  double t;
  uint16_t x;
  uint16_t y;
  bool contact;
};

struct Expected {
  Kind kind;
  double x;  // local points
  double y;
  int count;
};

struct GestureCase {
  const char* name;
  int32_t display_x;  // the 1920x1080 target's origin
  std::vector<Sample> samples;
  std::vector<Expected> calls;
  size_t calls_before_last;  // posted before the last sample arrives
  const char* log;           // a line the gesture writes, or null
};

// The case's name in GoogleTest's listing.

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

constexpr uint16_t P = 30000;
const double kLocalX = P * 1920.0 / 65535.0;
const double kLocalY = P * 1080.0 / 65535.0;
double LX(uint16_t x) { return x * 1920.0 / 65535.0; }
double LY(uint16_t y) { return y * 1080.0 / 65535.0; }

std::vector<GestureCase> GestureCases() {
  return {
      {"tap", 0, {{0, P, P, true}, {0.1, P, P, false}}, {{Kind::kClick, kLocalX, kLocalY, 1}}, 0, "doMouseClick at {"},
      {"double_tap",
       0,
       {{0, P, P, true}, {0.1, P, P, false}, {0.15, P + 20, P, true}, {0.25, P + 20, P, false}},
       {{Kind::kClick, kLocalX, kLocalY, 1}, {Kind::kClick, kLocalX, kLocalY, 2}},
       1,
       "double click"},
      {"taps_0_25_apart",
       0,
       {{0, P, P, true}, {0.1, P, P, false}, {0.25, P, P, true}, {0.35, P, P, false}},
       {{Kind::kClick, kLocalX, kLocalY, 1}, {Kind::kClick, kLocalX, kLocalY, 1}},
       1,
       nullptr},
      {"long_press",
       0,
       {{0, P, P, true}, {0.2, P + 10, P, true}, {0.5, P, P + 10, true}, {0.8, P, P, false}},
       {{Kind::kRightClick, kLocalX, kLocalY, 0}},
       0,
       "right click at {"},
      {"held_half_second", 0, {{0, P, P, true}, {0.25, P, P, true}, {0.5, P, P, false}},
       {{Kind::kClick, kLocalX, kLocalY, 1}}, 0, nullptr},
      {"drag",
       0,
       {{0, 10000, 10000, true},
        {0.05, 10100, 10000, true},
        {0.1, 10300, 10000, true},
        {0.15, 10600, 10100, true},
        {0.2, 10600, 10100, false}},
       {{Kind::kLeftDown, LX(10000), LY(10000), 0},
        {Kind::kLeftDrag, LX(10100), LY(10000), 0},
        {Kind::kLeftDrag, LX(10300), LY(10000), 0},
        {Kind::kLeftDrag, LX(10600), LY(10100), 0},
        {Kind::kLeftUp, LX(10600), LY(10100), 0}},
       4,
       nullptr},
      // The release is the first far sample: the pan ends where it began.
      {"far_release_right_after_down",
       0,
       {{0, 10000, 10000, true}, {0.05, 20000, 10000, false}},
       {{Kind::kLeftDown, LX(10000), LY(10000), 0}, {Kind::kLeftUp, LX(10000), LY(10000), 0}},
       0,
       nullptr},
      {"lone_release", 0, {{0, P, P, false}}, {}, 0, nullptr},
      {"far_corner_of_right_display", 1920, {{0, 65535, 65535, true}, {0.1, 65535, 65535, false}},
       {{Kind::kClick, 1920, 1080, 1}}, 0, "doMouseClick at {3840, 1080}"},
  };
}

class GestureTest : public ::testing::TestWithParam<GestureCase> {
 protected:
  void Feed(MACTouchInputAdaptor& adaptor, const Sample& s) {
    now_ = s.t;
    uint8_t report[MACTouchInputAdaptor::kHIDReportSize] = {0, static_cast<uint8_t>(s.contact ? 1 : 0)};
    std::memcpy(report + 2, &s.x, 2);
    std::memcpy(report + 4, &s.y, 2);
    adaptor.SimulateMouseEventWithHIDReport(report, sizeof(report));
  }
  double now_ = 0;
};

TEST_P(GestureTest, PostsTheGesture) {
  const GestureCase& c = GetParam();
  auto list = std::make_shared<platform::SimulatedDisplayList>();
  platform::DisplayInfo d;
  d.id = 7;
  d.x = c.display_x;
  d.width = 1920;
  d.height = 1080;
  list->Add(d);
  auto events = std::make_shared<platform::RecordingPointerEvents>();
  MACTouchInputAdaptor adaptor(events, list, [this] { return now_; });
  adaptor.SetDisplayID(7);
  ritest::LogMark mark;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    if (i + 1 == c.samples.size()) {
      EXPECT_EQ(events->calls().size(), c.calls_before_last);
    }
    Feed(adaptor, c.samples[i]);
  }
  const auto calls = events->calls();
  ASSERT_EQ(calls.size(), c.calls.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].kind, c.calls[i].kind);
    EXPECT_NEAR(calls[i].point.x, c.calls[i].x + c.display_x, 1e-6);
    EXPECT_NEAR(calls[i].point.y, c.calls[i].y, 1e-6);
    EXPECT_EQ(calls[i].count, c.calls[i].count);
  }
  if (c.log) {
    EXPECT_GE(mark.Count(c.log, 'I'), 1u) << c.log;
  }
  EXPECT_EQ(adaptor.QueuedSamples(), 0u);
  EXPECT_EQ(adaptor.state(), 0);
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureTest, ::testing::ValuesIn(GestureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GestureTest, LastTapIsKeptForAQuickTapOnly) {
  auto list = std::make_shared<platform::SimulatedDisplayList>();
  platform::DisplayInfo d;
  d.id = 1;
  d.width = 1920;
  d.height = 1080;
  list->Add(d);
  double now = 0;
  MACTouchInputAdaptor adaptor(std::make_shared<platform::RecordingPointerEvents>(), list, [&] { return now; });
  adaptor.SetDisplayID(1);
  auto feed = [&](double t, bool contact) {
    now = t;
    uint8_t report[6] = {0, static_cast<uint8_t>(contact)};
    uint16_t v = 100;
    std::memcpy(report + 2, &v, 2);
    std::memcpy(report + 4, &v, 2);
    adaptor.SimulateMouseEventWithHIDReport(report, sizeof(report));
  };
  feed(0, true);
  feed(0.1, false);
  ASSERT_TRUE(adaptor.lastTapEvent());
  EXPECT_EQ(adaptor.lastTapEvent()->date, 0);
  feed(1.0, true);
  feed(1.5, false);  // held 0.5 s: a click, the last tap stays
  ASSERT_TRUE(adaptor.lastTapEvent());
  EXPECT_EQ(adaptor.lastTapEvent()->date, 0);
  // A short report is ignored.
  uint8_t shorty[5] = {0, 1, 0, 0, 0};
  adaptor.SimulateMouseEventWithHIDReport(shorty, sizeof(shorty));
  EXPECT_EQ(adaptor.QueuedSamples(), 0u);
}

TEST(GestureTest, AStillFingerStaysBoundedAndStillRightClicks) {
  auto list = std::make_shared<platform::SimulatedDisplayList>();
  platform::DisplayInfo d;
  d.id = 1;
  d.width = 1920;
  d.height = 1080;
  list->Add(d);
  auto events = std::make_shared<platform::RecordingPointerEvents>();
  double now = 0;
  MACTouchInputAdaptor adaptor(events, list, [&] { return now; });
  adaptor.SetDisplayID(1);
  uint8_t report[6] = {0, 1};
  size_t most = 0;
  for (int i = 0; i < 100000; ++i) {
    now = 0.8 * i / 100000.0;
    // A finger held still jitters by a few units.
    uint16_t x = static_cast<uint16_t>(P + i % 7);
    uint16_t y = static_cast<uint16_t>(P + i % 5);
    std::memcpy(report + 2, &x, 2);
    std::memcpy(report + 4, &y, 2);
    adaptor.SimulateMouseEventWithHIDReport(report, sizeof(report));
    most = std::max(most, adaptor.QueuedSamples());
  }
  EXPECT_LE(most, MACTouchInputAdaptor::kMaxQueuedSamples);
  EXPECT_TRUE(events->calls().empty());
  now = 0.8;
  report[1] = 0;
  adaptor.SimulateMouseEventWithHIDReport(report, sizeof(report));
  const auto calls = events->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::kRightClick);
  EXPECT_NEAR(calls[0].point.x, kLocalX, 1e-6);
  EXPECT_EQ(adaptor.QueuedSamples(), 0u);
}

TEST(GestureTest, CloseMeansUnderTheLimitOfTheDiagonalInRemoteUnits) {
  // 1920x1080: diagonal about 2203, so the limit is about 165 units.
  EXPECT_TRUE(MACTouchInputAdaptor::PointCloseToPointInDimension({0, 0}, {165, 0}, 1920, 1080));
  EXPECT_FALSE(MACTouchInputAdaptor::PointCloseToPointInDimension({0, 0}, {166, 0}, 1920, 1080));
  EXPECT_FALSE(MACTouchInputAdaptor::PointCloseToPointInDimension({0, 0}, {1, 0}, 0, 0));
  EXPECT_TRUE(MACTouchInputAdaptor::PointCloseToPointInDimension({5, 5}, {5, 5}, 0, 0));
}

}  // namespace
