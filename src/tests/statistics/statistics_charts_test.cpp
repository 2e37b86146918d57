// The statistics page's two chart cards shown on the test X server: ranges,
// state words, scrolling and trimming as samples arrive, and hovering with
// real pointer moves (XTest) that inspects a past sample.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "statistics/statistics_test_support.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"
#include "x11rig/test_client.h"

namespace {

using namespace statistics_test;
using P = StatisticsTestPeer;

constexpr int kChartsWait = 10000;

// A card alone in a frameless window at a fixed place.
template <typename Card>
struct Shown {
  QWidget window;
  Card* card = nullptr;

  Shown() {
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window.setGeometry(200, 200, 290, 144);
    card = new Card(&window);
    card->setGeometry(0, 0, 290, 144);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, kChartsWait));
    EXPECT_TRUE(Pump([&] { return P::Chart(*card).plotArea().width() > 100; }));
  }
  qreal PlotWidth() { return P::Chart(*card).plotArea().width(); }
  // A view x inside sample slot s (the plot area counts from 27 pixels).
  int SlotX(int slot) { return static_cast<int>(std::floor(27 + (slot + 0.5) * PlotWidth() / 60)); }
};

// Moves the X pointer to the view position, by way of a point off the view
// so that each call is a move.
template <typename View>
void Hover(x11rig::TestClient& x, View* view, int vx) {
  const QPoint at = view->mapToGlobal(QPoint(vx, view->height() / 2));
  x.MovePointer(at.x(), at.y());
  x.Sync();
}

bool Near(QRgb pixel, QColor expected, int tolerance) {
  return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
         std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// Whether the image has a pixel of the colour in the column band around x.
bool ColumnHas(const QImage& image, int x, QColor colour, int tolerance) {
  for (int cx = std::max(0, x - 2); cx <= std::min(image.width() - 1, x + 2); ++cx)
    for (int y = 0; y < image.height(); ++y)
      if (Near(image.pixel(cx, y), colour, tolerance)) return true;
  return false;
}

TEST(FrameRateChartTest, RangeFollowsThePeakOfEarlierSamples) {
  Shown<FrameRateStatistics> s;
  auto& c = *s.card;
  c.ApendRatePoint(30);
  // The peak is taken before the sample is added.
  EXPECT_EQ(P::AxisY(c)->min(), 0);
  EXPECT_EQ(P::AxisY(c)->max(), 10);
  c.ApendRatePoint(5);
  EXPECT_EQ(P::AxisY(c)->max(), 40);
  // The peak is searched over the last 60 samples only.
  for (int i = 0; i < 60; ++i) c.ApendRatePoint(5);
  EXPECT_EQ(P::AxisY(c)->max(), 15);
  // The reference line at 26 reaches far to the right.
  const auto line = P::Line(c)->pointsVector();
  ASSERT_EQ(line.size(), 2);
  EXPECT_EQ(line[0], QPointF(0, 26));
  EXPECT_EQ(line[1], QPointF(655350, 26));
  EXPECT_EQ(P::AxisX(c)->labelFormat(), "%ds");
  EXPECT_EQ(P::AxisX(c)->tickCount(), 2);
}

TEST(FrameRateChartTest, StateWordsAndColours) {
  struct Case {
    int rate;
    const char* word;
    const char* style;
  };
  const Case cases[] = {
      {27, "Fluent", "font-size:10px;color:#2B8CFF;"}, {26, "Normal", "font-size:10px;color:black;"},
      {11, "Normal", "font-size:10px;color:black;"},   {10, "Bad", "font-size:10px;color:red;"},
      {-1, "Bad", "font-size:10px;color:red;"},        {0, "Bad", "font-size:10px;color:red;"},
  };
  Shown<FrameRateStatistics> s;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.rate);
    s.card->ApendRatePoint(k.rate);
    auto* state = s.card->findChild<QLabel*>("state");
    EXPECT_EQ(state->text(), k.word);
    EXPECT_EQ(state->styleSheet(), k.style);
  }
}

TEST(FrameRateChartTest, ScrollsFromTheSixtySecondSampleAndTrims) {
  Shown<FrameRateStatistics> s;
  auto& c = *s.card;
  for (int i = 0; i < 61; ++i) c.ApendRatePoint(20);
  EXPECT_EQ(P::AxisX(c)->min(), 0);
  EXPECT_EQ(P::AxisX(c)->max(), 60);
  EXPECT_EQ(P::ScrollPos(c), 60);
  c.ApendRatePoint(20);  // the 62nd
  EXPECT_EQ(P::ScrollPos(c), 61);
  EXPECT_NEAR(P::AxisX(c)->min(), 1, 0.01);
  EXPECT_NEAR(P::AxisX(c)->max(), 61, 0.01);
  while (P::Data(c)->count() < 239) c.ApendRatePoint(20);
  EXPECT_EQ(P::Data(c)->count(), 239);
  c.ApendRatePoint(21);  // the 240th
  EXPECT_EQ(P::Data(c)->count(), 120);
  EXPECT_EQ(P::Data(c)->at(119), QPointF(239, 21)) << "the newest stays";
  EXPECT_EQ(P::Data(c)->at(0).x(), 120);
  // Later samples keep counting on and scroll one position each.
  c.ApendRatePoint(22);
  EXPECT_EQ(P::Data(c)->at(120), QPointF(240, 22));
  EXPECT_NEAR(P::AxisX(c)->max(), 240, 0.01);
}

TEST(FrameRateChartTest, VeryLargeSamplesArePlotted) {
  Shown<FrameRateStatistics> s;
  auto& c = *s.card;
  c.ApendRatePoint(2147483647);
  c.ApendRatePoint(1);
  EXPECT_EQ(P::Max(c), 2147483647);
  EXPECT_DOUBLE_EQ(P::AxisY(c)->max(), 2147483657.0);
  EXPECT_EQ(s.card->findChild<QLabel*>("state")->text(), "Bad");
}

TEST(FrameRateChartTest, HoverInspectsASample) {
  x11rig::TestClient x;
  Shown<FrameRateStatistics> s;
  auto& c = *s.card;
  auto* state = c.findChild<QLabel*>("state");
  auto* view = P::View(c);
  for (int rate : {30, 12, 5}) c.ApendRatePoint(rate);
  EXPECT_EQ(state->text(), "Bad");

  // Fewer than 61 samples: 27 pixels in is the first sample. The first move
  // still shows the word (the label is set before inspecting starts).
  Hover(x, view, 27);
  ASSERT_TRUE(Pump([&] { return P::Inspecting(c); }));
  EXPECT_EQ(state->text(), "Fluent");
  const auto marker = P::Marker(c)->pointsVector();
  ASSERT_EQ(marker.size(), 2);
  EXPECT_EQ(marker[0], QPointF(0, 40));
  EXPECT_EQ(marker[1], QPointF(0, -10));
  Hover(x, view, 28);
  ASSERT_TRUE(Pump([&] { return state->text() == "30"; }));
  EXPECT_EQ(state->styleSheet(), "font-size:10px;color:#2B8CFF;");

  // While inspecting, new samples leave the header alone.
  c.ApendRatePoint(3);
  EXPECT_EQ(state->text(), "30");
  Hover(x, view, s.SlotX(1));
  ASSERT_TRUE(Pump([&] { return state->text() == "12"; }));
  EXPECT_EQ(state->styleSheet(), "font-size:10px;color:black;");
  const QImage hovered = view->grab().toImage();
  testsupport::SaveScreenshot(&s.window, "statistics", "frame_rate_hover");
  const QPointF marker_at = P::Chart(c).mapToPosition(QPointF(1, 0), P::Marker(c));
  EXPECT_TRUE(ColumnHas(hovered, qRound(marker_at.x()), QColor("#40a0f6"), 60)) << "the marker is drawn";

  // Beyond the last sample: inspecting ends, the marker goes, the header keeps its text.
  Hover(x, view, s.SlotX(10));
  ASSERT_TRUE(Pump([&] { return !P::Inspecting(c); }));
  EXPECT_EQ(P::Marker(c)->count(), 0);
  EXPECT_EQ(state->text(), "12");
  c.ApendRatePoint(27);
  EXPECT_EQ(state->text(), "Fluent");
}

TEST(FrameRateChartTest, HoverOverAFullChartCountsFromTheNewest) {
  x11rig::TestClient x;
  Shown<FrameRateStatistics> s;
  auto& c = *s.card;
  auto* state = c.findChild<QLabel*>("state");
  auto* view = P::View(c);
  for (int i = 0; i < 100; ++i) c.ApendRatePoint(i);
  struct Case {
    int slot;
    const char* shown;
    int marker_x;
  };
  // Slot 60 is the newest sample (x 99), slot 0 the one 60 before it.
  const Case cases[] = {{60, "99", 99}, {0, "39", 39}, {30, "69", 69}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.slot);
    const int vx = s.SlotX(k.slot);
    ASSERT_LT(vx, view->width());
    // Two moves inside the slot, each seen on its own (queued moves are
    // merged): the second shows the number.
    Hover(x, view, vx);
    ASSERT_TRUE(Pump([&] { return P::Marker(c)->count() == 2 && P::Marker(c)->at(0).x() == k.marker_x; }));
    Hover(x, view, vx - 1);
    ASSERT_TRUE(Pump([&] { return state->text() == k.shown; })) << state->text().toStdString() << " at " << vx;
    ASSERT_EQ(P::Marker(c)->count(), 2);
    EXPECT_EQ(P::Marker(c)->at(0).x(), k.marker_x);
    // The range's peak was taken before the newest sample came.
    EXPECT_EQ(P::Marker(c)->at(0).y(), 98 + 10);
  }
}

TEST(NetworkChartTest, DelaySamplesAndHover) {
  x11rig::TestClient x;
  Shown<NetworkDelayStatistic> s;
  auto& c = *s.card;
  auto* view = P::View(c);
  auto* delay = c.findChild<QLabel*>("delay");
  auto* signal = c.findChild<QLabel*>("signal");
  c.ApendNetworkDataPoint(35, 0);
  EXPECT_EQ(P::AxisY(c)->min(), -10);
  EXPECT_EQ(P::AxisY(c)->max(), 1010);
  for (int d : {40, 4000000}) c.ApendNetworkDataPoint(d, 0);
  EXPECT_EQ(delay->text(), "Delay") << "samples leave the header alone";
  const auto line = P::Line(c)->pointsVector();
  ASSERT_EQ(line.size(), 2);
  EXPECT_EQ(line[1], QPointF(655350, 0));

  Hover(x, view, 27);
  ASSERT_TRUE(Pump([&] { return delay->text() == "35ms"; }));
  EXPECT_EQ(signal->text(), "0db");
  const auto marker = P::Marker(c)->pointsVector();
  ASSERT_EQ(marker.size(), 2);
  EXPECT_EQ(marker[0], QPointF(0, 2000));
  EXPECT_EQ(marker[1], QPointF(0, 0));
  Hover(x, view, s.SlotX(2));
  ASSERT_TRUE(Pump([&] { return delay->text() == "4000000ms"; }));
  testsupport::SaveScreenshot(&s.window, "statistics", "network_hover");
  const QImage hovered = view->grab().toImage();
  const QPointF marker_at = P::Chart(c).mapToPosition(QPointF(2, 500), P::Marker(c));
  EXPECT_TRUE(ColumnHas(hovered, qRound(marker_at.x()), QColor("#40a0f6"), 60)) << "the marker is drawn";

  // Beyond the last sample: "Delay" and "Signal" come back.
  Hover(x, view, s.SlotX(20));
  ASSERT_TRUE(Pump([&] { return delay->text() == "Delay"; }));
  EXPECT_EQ(signal->text(), "Signal");
  EXPECT_FALSE(P::Inspecting(c));
  EXPECT_EQ(P::Marker(c)->count(), 0);
}

TEST(NetworkChartTest, ScrollsAndTrimsBothSeries) {
  Shown<NetworkDelayStatistic> s;
  auto& c = *s.card;
  for (int i = 0; i < 61; ++i) c.ApendNetworkDataPoint(10, 0);
  EXPECT_EQ(P::AxisX(c)->min(), 0);
  c.ApendNetworkDataPoint(10, 0);
  EXPECT_NEAR(P::AxisX(c)->min(), 1, 0.01);
  while (P::Delay(c)->count() < 239) c.ApendNetworkDataPoint(10, 0);
  c.ApendNetworkDataPoint(11, 3);
  EXPECT_EQ(P::Delay(c)->count(), 120);
  EXPECT_EQ(P::Signal(c)->count(), 120);
  EXPECT_EQ(P::Signal(c)->at(119), QPointF(239, 3));
}

}  // namespace
