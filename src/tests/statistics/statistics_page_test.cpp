// The statistics page on the test X server (1440 x 900 work area): the
// meta-object interface of the page's and the pages' widgets, the score
// from frame-rate samples, its arc, the share duration, the cast button
// and the page's texts. Samples and share signals come from a controller's
// real services, bound to loopback and never connected.
#include <gtest/gtest.h>

#include <QImage>
#include <QMetaObject>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component/button/adaptive_btn.h"
#include "component/button/color_series.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "controller/screen_share_service.h"
#include "controller/statistics_service.h"
#include "controller_test_support.h"
#include "main_window/connected_page/pages/file_share/drag_area/drag_area.h"
#include "main_window/connected_page/pages/not_login_widget.h"
#include "min_mode/min_mode_test_support.h"
#include "mirror_manager/mirror_manager.h"
#include "statistics/statistics_test_support.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"
#include "utils/app_utils.h"
#include "vexa/base/config.h"

static auto* const kStatisticsXvfb = ::testing::AddGlobalTestEnvironment(new testsupport::WorkAreaXvfb);

namespace {

using namespace statistics_test;
using P = StatisticsTestPeer;

constexpr int kWait = 10000;

// One controller for the binary: its services announce themselves once.
QSharedPointer<Controller>& SharedController() {
  static QSharedPointer<Controller> controller = [] {
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    EXPECT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    QSharedPointer<Controller> c(new Controller("client-uuid", ctltest::kFlags), [](Controller* p) {
      p->ReleaseSdkObj();
      delete p;
    });
    return c;
  }();
  return controller;
}

// The page in a window, wired to the controller's services as the connected page does.
struct PageScene {
  QWidget window;
  StatisticsPage* page = nullptr;
  QSharedPointer<Controller> controller = SharedController();

  explicit PageScene(bool show = true) {
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window.setGeometry(100, 60, 900, 720);
    page = new StatisticsPage(&window);
    page->setGeometry(0, 0, 900, 720);
    page->SetController(controller);
    static bool initialised = false;
    if (!initialised) {
      // The first page sees the services announce themselves.
      initialised = true;
      const size_t before = LogCount("statistics service init success");
      controller->InitService();
      // The statistics service exists once made, as the about dialog makes it.
      controller->GetSdkObj()->InitStatisticsService();
      EXPECT_TRUE(Pump([&] { return LogCount("statistics service init success") > before; }));
      EXPECT_TRUE(Pump([&] { return controller->GetScreenShareService() && controller->GetStatisticsService(); }));
    } else {
      P::ServiceReady(*page, kScreenShare);
      P::ServiceReady(*page, kStatistics);
    }
    if (show) {
      window.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, kWait));
    }
  }
  ~PageScene() { page->SetMirrorManager(nullptr); }

  // The services' own signals, as the SDK's callbacks emit them.
  void Rate(uint32_t fps) {
    if (auto service = controller->GetStatisticsService()) emit service->SendFrameRateUpdate(fps);
    else ADD_FAILURE() << "no statistics service";
  }
  void Delay(uint32_t ms) {
    if (auto service = controller->GetStatisticsService()) emit service->NetworkDelayUpdate(ms);
    else ADD_FAILURE() << "no statistics service";
  }
  void Started() {
    if (auto service = controller->GetScreenShareService()) emit service->Started();
    else ADD_FAILURE() << "no screen-share service";
  }
  void Stopped() {
    if (auto service = controller->GetScreenShareService()) emit service->Stopped();
    else ADD_FAILURE() << "no screen-share service";
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) QMetaObject::invokeMethod(&P::Timer(*page), "timeout", Qt::DirectConnection);
  }
  QString Shown(const char* name) { return Text(page, name); }
  QWidget* Card(const char* name) { return page->findChild<QWidget*>(name); }
  AdaptiveBtn* Cast() { return page->findChild<AdaptiveBtn*>("start_btn"); }
};

// The controller goes before the application does.
class StatisticsPageTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { SharedController().reset(); }
};

// The test's clock for the cast button's guard: far ahead of any earlier case.
int64_t g_now = 0;
void FreshClock() {
  static bool set = false;
  if (!set) StatisticsPage::SetClickClock([] { return g_now; });
  set = true;
  g_now += 1000000;
}

TEST(StatisticsMetaTest, ClassesSignalsAndNothingElse) {
  struct Case {
    const QMetaObject* meta;
    const char* name;
    const char* base;
    std::vector<std::string> methods;
  };
  const Case cases[] = {
      {&DragArea::staticMetaObject, "DragArea", "QWidget",
       {"signal AddFilesByDrag(QList<QUrl> files)", "signal AddFilesByDialog(QList<QUrl> files)", "signal Clicked()"}},
      {&NotLoginWidget::staticMetaObject, "NotLoginWidget", "QWidget", {}},
      {&OptionItem::staticMetaObject, "OptionItem", "QPushButton", {}},
      {&Options::staticMetaObject, "Options", "QWidget", {"signal FullScreenChanged(bool)"}},
      {&FrameRateChart::staticMetaObject, "FrameRateChart", "QtCharts::QChartView",
       {"signal mouseMove(int x, int y)", "signal mousePress(int x, int y)", "signal mouseRelease(int x, int y)"}},
      {&NetworkDelayChart::staticMetaObject, "NetworkDelayChart", "QtCharts::QChartView",
       {"signal mouseMove(int x, int y)", "signal mousePress(int x, int y)", "signal mouseRelease(int x, int y)"}},
      {&FrameRateStatistics::staticMetaObject, "FrameRateStatistics", "QWidget", {}},
      {&NetworkDelayStatistic::staticMetaObject, "NetworkDelayStatistic", "QWidget", {}},
      {&StatisticsPage::staticMetaObject, "StatisticsPage", "QWidget", {"signal switchToScreenPage()"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_STREQ(k.meta->className(), k.name);
    ASSERT_NE(k.meta->superClass(), nullptr);
    EXPECT_STREQ(k.meta->superClass()->className(), k.base);
    EXPECT_EQ(minmode_test::OwnMethods(*k.meta), k.methods);
    EXPECT_EQ(k.meta->propertyCount(), k.meta->propertyOffset());
    EXPECT_EQ(k.meta->enumeratorCount(), k.meta->enumeratorOffset());
    EXPECT_EQ(k.meta->classInfoCount(), k.meta->classInfoOffset());
    EXPECT_EQ(k.meta->constructorCount(), 0);
  }
}

TEST_F(StatisticsPageTest, ScoreFromFiveSamples) {
  struct Case {
    const char* name;
    std::vector<uint32_t> samples;
    const char* shown;
    uint32_t score;
  };
  const Case cases[] = {
      {"five of 6", {6, 6, 6, 6, 6}, "6", 6},
      {"five of 5", {5, 5, 5, 5, 5}, "3", 3},
      {"five of 25", {25, 25, 25, 25, 25}, "10", 10},
      {"five of 24", {24, 24, 24, 24, 24}, "9", 9},
      {"sum 29", {6, 6, 6, 6, 5}, "3", 3},
      {"sum 79", {16, 16, 16, 16, 15}, "6", 6},
      {"sum 80", {16, 16, 16, 16, 16}, "7", 7},
      {"sum 94", {19, 19, 19, 19, 18}, "7", 7},
      {"sum 95", {19, 19, 19, 19, 19}, "8", 8},
      {"sum 114", {23, 23, 23, 23, 22}, "8", 8},
      {"sum 115", {23, 23, 23, 23, 23}, "9", 9},
      {"sum 124", {25, 25, 25, 25, 24}, "9", 9},
      {"zeros", {0, 0, 0, 0, 0}, "3", 3},
      {"four samples", {60, 60, 60, 60}, "0", 0},
      // The sum is 32-bit: it wraps to 0, then to 2^32 - 5.
      {"wrapping sum", {4294967295u, 1, 0, 0, 0}, "3", 3},
      {"largest samples", {4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u}, "10", 10},
      // The sixth sample opens a new window: four more do not score yet.
      {"sixth sample", {25, 25, 25, 25, 25, 1, 1, 1, 1}, "10", 10},
      {"second window", {25, 25, 25, 25, 25, 1, 1, 1, 1, 1}, "3", 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    PageScene s(false);
    for (uint32_t v : k.samples) s.Rate(v);
    EXPECT_EQ(s.Shown("numerator"), k.shown);
    EXPECT_EQ(P::Score(*s.page), k.score);
    // Each sample also reaches the frame-rate chart.
    auto* chart = s.page->findChild<FrameRateStatistics*>("frame_rate");
    EXPECT_EQ(P::Data(*chart)->count(), static_cast<int>(k.samples.size()));
  }
}

// Pixels on the circle of the score arc: on the arc they carry the gradient's
// blue, on the rest of the gauge its light grey track (also at score 0), and
// outside the gauge the card is white.
TEST_F(StatisticsPageTest, ScoreArc) {
  struct Case {
    const char* name;
    std::vector<uint32_t> samples;
    bool stop;  // a stop resets the score to 0
    std::vector<double> on;
    std::vector<double> track;  // the rest of the gauge: its grey track
    std::vector<double> off;
    const char* shown;
  };
  const Case cases[] = {
      {"score 10", {25, 25, 25, 25, 25}, false, {-10, 0, 45, 90, 135, 180, 205}, {220}, {250, 270, 300, 335}, "10"},
      {"score 3", {5, 5, 5, 5, 5}, false, {158, 180, 205}, {0, 90, 140, 220}, {250, 270, 300}, "3"},
      {"score 0", {25, 25, 25, 25, 25}, true, {214, 218, 221}, {0, 90, 180, 203}, {232, 270, 300}, "10"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    PageScene s;
    if (k.stop) s.Started();
    for (uint32_t v : k.samples) s.Rate(v);
    if (k.stop) s.Stopped();
    // The label keeps its last text after a stop.
    EXPECT_EQ(s.Shown("numerator"), k.shown);
    QWidget* card = s.Card("screen_score");
    const QImage image = card->grab().toImage();
    testsupport::SaveScreenshot(card, "statistics", QString("score_arc_%1").arg(k.shown).append(k.stop ? "_stopped" : ""));
    const int w = card->width();
    const int h = card->height();
    const int d = w - 40;
    const double cx = 20 + d / 2.0;
    const double cy = h / 2 - d / 2 + d / 2.0;
    const double r = d / 2.0;
    auto pixel = [&](double deg) -> std::optional<QRgb> {
      const double a = deg * M_PI / 180;
      const int x = static_cast<int>(std::lround(cx + r * std::cos(a)));
      const int y = static_cast<int>(std::lround(cy - r * std::sin(a)));
      if (x < 4 || y < 4 || x >= image.width() - 4 || y >= image.height() - 4) return std::nullopt;
      return image.pixel(x, y);
    };
    int checked = 0;
    for (double deg : k.on) {
      SCOPED_TRACE(deg);
      const auto p = pixel(deg);
      if (!p) continue;
      ++checked;
      EXPECT_LT(qRed(*p), 215) << "on the arc";
      EXPECT_GT(qBlue(*p), 230);
    }
    for (double deg : k.track) {
      SCOPED_TRACE(deg);
      const auto p = pixel(deg);
      if (!p) continue;
      ++checked;
      EXPECT_LT(qRed(*p), 240) << "on the track";
      EXPECT_GT(qRed(*p), 215);
      EXPECT_LT(qBlue(*p) - qRed(*p), 25) << "grey, not the arc's blue";
    }
    for (double deg : k.off) {
      SCOPED_TRACE(deg);
      const auto p = pixel(deg);
      if (!p) continue;
      ++checked;
      EXPECT_GT(qRed(*p), 245) << "off the gauge";
      EXPECT_GT(qGreen(*p), 245);
    }
    EXPECT_GE(checked, 5) << "the circle lies mostly inside the card " << w << "x" << h;
  }
}

TEST_F(StatisticsPageTest, ShareDuration) {
  PageScene s;
  EXPECT_EQ(s.Shown("screen_duration_value"), "00:00:00");
  s.Started();
  EXPECT_TRUE(P::Timer(*s.page).isActive());
  EXPECT_EQ(P::Timer(*s.page).interval(), 1000);
  s.Tick(3725);
  EXPECT_EQ(s.Shown("screen_duration_value"), "01:02:05");
  s.Stopped();
  EXPECT_FALSE(P::Timer(*s.page).isActive());
  EXPECT_EQ(s.Shown("screen_duration_value"), "00:00:00");

  // Hours are not wrapped.
  s.Started();
  P::SetElapsed(*s.page, 100 * 3600 - 1);
  s.Tick();
  EXPECT_EQ(s.Shown("screen_duration_value"), "100:00:00");
  s.Stopped();

  // A second and third share: still one second per tick.
  for (int share = 0; share < 2; ++share) {
    s.Started();
    s.Tick();
    EXPECT_EQ(s.Shown("screen_duration_value"), "00:00:01");
    s.Stopped();
  }
}

// The cast button's look: its text, and the theme colour it paints.
TEST_F(StatisticsPageTest, CastButtonFollowsTheShare) {
  struct Step {
    const char* name;
    std::function<void(PageScene&)> act;
    const char* text;
    QColor fill;
  };
  const Step steps[] = {
      {"idle", [](PageScene&) {}, "Click to share", kBlueSeries.normal},
      {"started, first tick", [](PageScene& s) {
         s.Started();
         s.Tick();
       }, "Stop", kRedSeries.normal},
      {"stopped", [](PageScene& s) { s.Stopped(); }, "Click to share", kBlueSeries.normal},
  };
  PageScene s;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act(s);
    AdaptiveBtn* b = s.Cast();
    ASSERT_TRUE(Pump([&] { return Text(b, "text_label") == step.text; }));
    EXPECT_TRUE(b->styleSheet().contains(Conver::GetRGBAString(step.fill)));
    const QImage image = b->grab().toImage();
    const QRgb fill = image.pixel(10, image.height() / 2);
    EXPECT_NEAR(qRed(fill), step.fill.red(), 12);
    EXPECT_NEAR(qGreen(fill), step.fill.green(), 12);
    EXPECT_NEAR(qBlue(fill), step.fill.blue(), 12);
  }
}

TEST_F(StatisticsPageTest, CastClicksAndTheirGuard) {
  PageScene s;
  AdaptiveBtn* b = s.Cast();
  // No mirror manager: the click is taken and only logged.
  FreshClock();
  size_t missing = LogCount("mirror manager is nullptr");
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(LogCount("mirror manager is nullptr"), missing + 1);

  // With a manager that has no controller: the click reaches StartMirror.
  auto manager = std::make_shared<MirrorManager>();
  s.page->SetMirrorManager(manager);
  auto manager_lines = [] {
    size_t n = 0;
    for (const auto& line : testsupport::GrepOwnLog("controller is nullptr"))
      if (line.find(":mirror_manager.cpp:") != std::string::npos) ++n;
    return n;
  };
  FreshClock();
  const size_t cast = LogCount("cast btn clicked");
  const size_t reached = manager_lines();
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(LogCount("cast btn clicked"), cast + 1);
  EXPECT_EQ(manager_lines(), reached + 1);

  // 500 ms later: refused with the time; 1000 ms after the accepted one: taken.
  const int64_t accepted = g_now;
  g_now = accepted + 500;
  const size_t fast = LogCount("Clicked too fast:" + std::to_string(g_now));
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(LogCount("Clicked too fast:" + std::to_string(g_now)), fast + 1);
  EXPECT_EQ(LogCount("cast btn clicked"), cast + 1);
  g_now = accepted + 999;
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(LogCount("cast btn clicked"), cast + 1);
  g_now = accepted + 1000;
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(LogCount("cast btn clicked"), cast + 2);

  // The guard is one for all pages.
  PageScene other(false);
  other.page->SetMirrorManager(manager);
  g_now += 10;
  QTest::mouseClick(other.Cast(), Qt::LeftButton);
  EXPECT_EQ(LogCount("cast btn clicked"), cast + 2);
  EXPECT_EQ(LogCount("Clicked too fast:" + std::to_string(g_now)), 1u);
}

TEST_F(StatisticsPageTest, UserNameFromTheEnvironment) {
  struct Case {
    const char* user;      // null: unset
    const char* username;  // null: unset
    QString shown;
  };
  const Case cases[] = {
      {"alice", "bob", "alice"},
      {"", "bob", "bob"},
      {nullptr, "bob", "bob"},
      {"zoë", nullptr, QString::fromUtf8("zoë")},
      {nullptr, nullptr, QString()},
  };
  const std::optional<std::string> user =
      std::getenv("USER") ? std::optional<std::string>(std::getenv("USER")) : std::nullopt;
  const std::optional<std::string> username =
      std::getenv("USERNAME") ? std::optional<std::string>(std::getenv("USERNAME")) : std::nullopt;
  auto set = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.shown.toStdString());
    set("USER", k.user);
    set("USERNAME", k.username);
    EXPECT_EQ(GetUserName(), k.shown);
    EXPECT_EQ(GetUserName().isNull(), k.shown.isNull());
    StatisticsPage page;
    EXPECT_EQ(Text(&page, "pc_name"), k.shown);
  }
  set("USER", user ? user->c_str() : nullptr);
  set("USERNAME", username ? username->c_str() : nullptr);
}

TEST_F(StatisticsPageTest, TextsSwitchAndScreenshots) {
  PageScene s;
  EXPECT_EQ(s.Shown("resolution_value"), "1440P");
  EXPECT_EQ(s.Shown("device_info"), "Device info");
  EXPECT_EQ(s.Shown("denominator"), "/10");
  QSignalSpy switched(s.page, &StatisticsPage::switchToScreenPage);
  auto* sw = s.page->findChild<QPushButton*>("switch_btn");
  QTest::mouseClick(sw, Qt::LeftButton);
  EXPECT_EQ(switched.count(), 1);

  // The options fill in on the first turn of the loop; the layout follows.
  auto* transmit = s.page->findChild<OptionItem*>("pc_speaker_");
  ASSERT_TRUE(Pump([&] { return OptionName(transmit) == "Transmit sound"; }));
  ASSERT_TRUE(Pump([&] { return transmit->findChild<QLabel*>("option_name_")->width() > 60; }));
  // The bar back to the screen page is blue.
  {
    QWidget* bar = s.page->findChild<QWidget*>("switch_desktop");
    const QImage shown = s.window.grab().toImage();
    const QRgb p = shown.pixel(bar->mapTo(&s.window, QPoint(4, bar->height() / 2)));
    EXPECT_EQ(QColor(p), QColor("#2B8CFF"));
  }
  // Idle: the blue cast button under empty charts.
  testsupport::SaveScreenshot(&s.window, "statistics", "page_idle");
  QImage idle = s.window.grab().toImage();
  const QPoint cast = s.Cast()->mapTo(&s.window, QPoint(10, s.Cast()->height() / 2));
  EXPECT_GT(qBlue(idle.pixel(cast)), 200);
  EXPECT_LT(qRed(idle.pixel(cast)), 120);

  // Sharing with both charts filled: the red button and the data line. The
  // page's own one-second timer is stopped: only the test's ticks count, however
  // long the pumping and grabbing below take.
  s.Started();
  P::Timer(*s.page).stop();
  s.Tick(65);
  for (int i = 0; i < 70; ++i) {
    s.Rate(20 + i % 15);
    s.Delay(30 + (i * 7) % 40);
  }
  ASSERT_TRUE(Pump([&] { return Text(s.Cast(), "text_label") == "Stop"; }));
  QApplication::processEvents();
  testsupport::SaveScreenshot(&s.window, "statistics", "page_sharing");
  const QImage sharing = s.window.grab().toImage();
  // The button is narrower now: its own left end.
  const QPoint stop = s.Cast()->mapTo(&s.window, QPoint(10, s.Cast()->height() / 2));
  EXPECT_GT(qRed(sharing.pixel(stop)), 200);
  EXPECT_LT(qGreen(sharing.pixel(stop)), 60);
  EXPECT_EQ(s.Shown("screen_duration_value"), "00:01:05");
  auto* frame = s.page->findChild<FrameRateStatistics*>("frame_rate");
  const QImage chart = P::View(*frame)->grab().toImage();
  int line = 0;
  for (int y = 0; y < chart.height(); ++y)
    for (int x = 0; x < chart.width(); ++x)
      if (std::abs(qRed(chart.pixel(x, y)) - 0x40) < 30 && std::abs(qGreen(chart.pixel(x, y)) - 0x79) < 30 &&
          qBlue(chart.pixel(x, y)) > 200)
        ++line;
  EXPECT_GT(line, 100) << "the frame-rate line is drawn";
  s.Stopped();
}

}  // namespace
