#include <gtest/gtest.h>

#include "remote_input/server/data/processor/origin_corrector.h"
#include "remote_input/server/data/processor/rotation_corrector.h"
#include "remote_input/server/data/processor/screen.h"
#include "test_util.h"
#include "testsupport/param_names.h"

namespace vexa {
namespace ril {
namespace {

MonitorQueries WithRotation(int32_t rotation) {
  MonitorQueries q;
  q.primary_rotation = [rotation] { return rotation; };
  return q;
}

MonitorQueries WithResolution(MonitorResolution r) {
  MonitorQueries q;
  q.primary_resolution = [r] { return r; };
  return q;
}

struct RotationCase {
  int32_t rotation;
  uint16_t x, y;
  uint16_t want_x, want_y;
};

void PrintTo(const RotationCase& c, std::ostream* os) {
  *os << "rotation " << c.rotation << " at " << c.x << " " << c.y;
}

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, TurnsMouseAndTouchAlike) {
  const RotationCase& c = GetParam();
  RotationCorrector corrector(WithRotation(c.rotation));
  const MouseEvent m = corrector.Correct(MouseEvent{c.x, c.y, 5});
  EXPECT_EQ(m.x, c.want_x);
  EXPECT_EQ(m.y, c.want_y);
  EXPECT_EQ(m.status, 5);
  TouchEvent t;
  t.id = 77;
  t.x = c.x;
  t.y = c.y;
  t.pressure = 9;
  const TouchEvent r = corrector.Correct(t);
  EXPECT_EQ(r.x, c.want_x);
  EXPECT_EQ(r.y, c.want_y);
  EXPECT_EQ(r.id, 77u);
  EXPECT_EQ(r.pressure, 9);
}

INSTANTIATE_TEST_SUITE_P(Rotations, RotationTest,
                         ::testing::Values(RotationCase{1, 0, 0, 0, 65535}, RotationCase{1, 65535, 0, 0, 0},
                                           RotationCase{2, 100, 200, 65435, 65335},
                                           RotationCase{3, 100, 200, 65335, 100}, RotationCase{0, 100, 200, 100, 200},
                                           RotationCase{5, 100, 200, 100, 200}), testsupport::PrintedName());

TEST(RotationTest, DefaultQueriesLeaveNoRotation) {
  RotationCorrector corrector;
  EXPECT_EQ(corrector.rotation(), 0);
  const MouseEvent m = corrector.Correct(MouseEvent{1, 2, 0});
  EXPECT_EQ(m.x, 1);
  EXPECT_EQ(m.y, 2);
}

TEST(RotationTest, LogsAChangedRotation) {
  ritest::LogMark mark;
  RotationCorrector corrector(WithRotation(3));
  EXPECT_EQ(mark.Count("Screen -1 rotate 270 degree", 'I'), 1u);
}

struct OriginCase {
  const char* name;
  MonitorResolution resolution;
  uint16_t x, y;
  uint16_t want_x, want_y;
};

// The case's name in GoogleTest's listing.

void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.name; }

class OriginTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(OriginTest, MapsOntoTheCentredImage) {
  const OriginCase& c = GetParam();
  OriginCorrector corrector(WithResolution(c.resolution));
  TouchEvent t;
  t.id = 3;
  t.status = 1;
  t.x = c.x;
  t.y = c.y;
  const TouchEvent r = corrector.Correct(t);
  EXPECT_EQ(r.x, c.want_x);
  EXPECT_EQ(r.y, c.want_y);
  EXPECT_EQ(r.id, 3u);
  EXPECT_EQ(r.status, 1);
}

const MonitorResolution kWide{{1920, 1080}, {3840, 2400}};
const MonitorResolution kTall{{1080, 1920}, {2400, 3840}};

INSTANTIATE_TEST_SUITE_P(
    Resolutions, OriginTest,
    ::testing::Values(OriginCase{"top", kWide, 32768, 0, 32768, 3276},
                      OriginCase{"bottom", kWide, 32768, 65535, 32768, 62258},
                      OriginCase{"x_truncates", kWide, 3, 0, 2, 3276},
                      OriginCase{"x_end", kWide, 65535, 65535, 65535, 62258},
                      OriginCase{"tall_left", kTall, 0, 32768, 3276, 32768},
                      OriginCase{"equal", MonitorResolution{{1920, 1080}, {1920, 1080}}, 3, 65535, 3, 65535},
                      OriginCase{"zeros", MonitorResolution{}, 3, 65535, 3, 65535},
                      OriginCase{"no_desktop", MonitorResolution{{0, 0}, {3840, 2400}}, 3, 65535, 3, 65535}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OriginTest, UpdateLogsTheResolutions) {
  ritest::LogMark mark;
  OriginCorrector corrector(WithResolution(kWide));
  EXPECT_EQ(mark.Count("desktop resloution:1920x1080, physical resolution:3840x2400", 'I'), 1u);
  OriginCorrector plain;
  EXPECT_EQ(mark.Count("desktop resloution:0x0, physical resolution:0x0", 'I'), 1u);
}

TEST(ScreenTest, QueriesReportZerosAndTheSizeIsKept) {
  const MonitorResolution r = GetPrimaryMonitorResolution();
  EXPECT_EQ(r.desktop, std::make_pair(0u, 0u));
  EXPECT_EQ(GetMonitorResolution(2).physical, std::make_pair(0u, 0u));
  EXPECT_EQ(GetScreenRotation(1), 0);
  EXPECT_EQ(GetPrimaryScreenRotation(), 0);
  Screen::GetInstance().UpdateSize({1440, 900});
  EXPECT_EQ(Screen::GetInstance().GetSize(), std::make_pair(uint16_t{1440}, uint16_t{900}));
}

}  // namespace
}  // namespace ril
}  // namespace vexa
