// The BYOD page's device rows and the input-level bar: opening and closing,
// clicks that only ask, the switch's look, the bar's segments and the level
// computed from microphone frames; the speaker row over the driver
// coordinator's fake computer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver_machine.h"
#include "main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.h"
#include "main_window/connected_page/pages/byod/control_widget/level_bar.h"
#include "main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.h"
#include "main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.h"
#include "testsupport/log_file.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"
#include "utils/app_utils.h"
#include "virtual_device/virtual_audio_device/audio_frame.h"

// The binary's one Xvfb, for all its files.
static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testsupport::WorkAreaXvfb);

// Reaches the microphone row's level state.
class MicrophoneControlWidgetTestPeer {
 public:
  static void ResetLevelWindow() { MicrophoneControlWidget::ResetLevelWindow(); }
  static void UseBar(MicrophoneControlWidget& row, LevelBar* bar) { row.level_bar_ = bar; }
};

namespace {

constexpr int kWait = 10000;
const QString kLabel = QStringLiteral("byod_widgets");

size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

QString OpendOf(QWidget& row, const char* name) {
  auto* button = row.findChild<QPushButton*>(QString::fromLatin1(name));
  return button ? button->property("opend").toString() : QStringLiteral("<no button>");
}

// The three rows behind one face.
struct Row {
  const char* kind;
  const char* second;       // the line shown while open
  const char* switch_name;  // the on/off switch
  std::function<std::unique_ptr<QWidget>()> make;
  std::function<void(QWidget&, bool)> toggled;
  std::function<bool(QWidget&)> opend;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"camera", "flip_control", "camera_btn", [] { return std::make_unique<CameraControlWidget>(); },
       [](QWidget& w, bool open) { static_cast<CameraControlWidget&>(w).Toggled(open); },
       [](QWidget& w) { return static_cast<CameraControlWidget&>(w).IsOpend(); }},
      {"microphone", "level", "switch_btn", [] { return std::make_unique<MicrophoneControlWidget>(); },
       [](QWidget& w, bool open) { static_cast<MicrophoneControlWidget&>(w).Toggled(open); },
       [](QWidget& w) { return static_cast<MicrophoneControlWidget&>(w).IsOpend(); }},
      {"speaker", "detection_box", "open_btn", [] { return std::make_unique<SpeakerControlWidget>(); },
       [](QWidget& w, bool open) { static_cast<SpeakerControlWidget&>(w).Toggled(open); },
       [](QWidget& w) { return static_cast<SpeakerControlWidget&>(w).IsOpend(); }},
  };
  return rows;
}

void ExpectState(QWidget& row, const Row& r, bool open) {
  auto* second = row.findChild<QWidget*>(QString::fromLatin1(r.second));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(row.height(), open ? 96 : 48);
  EXPECT_EQ(row.minimumHeight(), row.maximumHeight());
  EXPECT_EQ(second->isHidden(), !open);
  EXPECT_EQ(OpendOf(row, r.switch_name), open ? "true" : "false");
  EXPECT_EQ(r.opend(row), open);
}

TEST(DeviceRowsTest, ToggledOpensAndClosesTheRow) {
  ASSERT_EQ(ScaleCache(), 1.0);
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.kind);
    auto row = r.make();
    EXPECT_EQ(row->objectName(), QString::fromLatin1(r.kind) == "camera"       ? "CameraControlWidget"
                                 : QString::fromLatin1(r.kind) == "microphone" ? "MicrophoneControlWidget"
                                                                               : "SpeakerControlWidget");
    ExpectState(*row, r, false);
    row->resize(400, row->height());
    row->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.get(), kWait));
    testsupport::SaveScreenshot(row.get(), kLabel, QString::fromLatin1(r.kind) + "_row_closed");
    r.toggled(*row, true);
    ExpectState(*row, r, true);
    testsupport::SaveScreenshot(row.get(), kLabel, QString::fromLatin1(r.kind) + "_row_open");
    r.toggled(*row, false);
    ExpectState(*row, r, false);
  }
}

TEST(DeviceRowsTest, ClicksAskForTheOppositeStateAndLeaveTheRow) {
  struct Case {
    const char* name;
    int row;            // index into Rows()
    bool open;          // Toggled before the click
    bool flip;          // camera: Rotation180 before the click
    const char* button;
    const char* log;    // the line the click writes, or none
    bool expected;      // the signal's argument
  };
  const Case cases[] = {
      {"camera closed", 0, false, false, "camera_btn", "click camera open: true", true},
      {"camera open", 0, true, false, "camera_btn", "click camera open: false", false},
      {"flip off", 0, true, false, "flip_btn", "click camera flip: true", true},
      {"flip on", 0, true, true, "flip_btn", "click camera flip: false", false},
      {"microphone closed", 1, false, false, "switch_btn", nullptr, true},
      {"microphone open", 1, true, false, "switch_btn", nullptr, false},
      {"detection", 2, true, false, "check_btn", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Row& r = Rows()[c.row];
    auto row = r.make();
    r.toggled(*row, c.open);
    if (c.flip) static_cast<CameraControlWidget&>(*row).Rotation180(true);
    row->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.get(), kWait));
    std::unique_ptr<QSignalSpy> spy;
    if (c.row == 0) {
      spy = std::string(c.button) == "flip_btn"
                ? std::make_unique<QSignalSpy>(static_cast<CameraControlWidget*>(row.get()),
                                               &CameraControlWidget::CameraRotation180Clicked)
                : std::make_unique<QSignalSpy>(static_cast<CameraControlWidget*>(row.get()),
                                               &CameraControlWidget::CameraToggleClicked);
    } else if (c.row == 1) {
      spy = std::make_unique<QSignalSpy>(static_cast<MicrophoneControlWidget*>(row.get()),
                                         &MicrophoneControlWidget::MicToggleClicked);
    } else {
      spy = std::make_unique<QSignalSpy>(static_cast<SpeakerControlWidget*>(row.get()),
                                         &SpeakerControlWidget::TestAudioClicked);
    }
    const size_t logged = c.log ? LogCount(c.log) : 0;
    const size_t clicks = LogCount("click camera");
    const int height = row->height();
    const QString switch_look = OpendOf(*row, r.switch_name);
    const QString flip_look = OpendOf(*row, "flip_btn");

    auto* button = row->findChild<QPushButton*>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);

    ASSERT_EQ(spy->count(), 1);
    if (c.row != 2) {
      EXPECT_EQ(spy->at(0).at(0).toBool(), c.expected);
    }
    if (c.log) {
      EXPECT_EQ(LogCount(c.log), logged + 1);
    } else {
      EXPECT_EQ(LogCount("click camera"), clicks) << "no log line";
    }
    EXPECT_EQ(r.opend(*row), c.open);
    EXPECT_EQ(row->height(), height);
    EXPECT_EQ(OpendOf(*row, r.switch_name), switch_look);
    EXPECT_EQ(OpendOf(*row, "flip_btn"), flip_look);
  }
}

TEST(DeviceRowsTest, CameraRowLogsWhatThePageSets) {
  const size_t closed = LogCount("set camera open ui: false");
  CameraControlWidget row;
  EXPECT_EQ(LogCount("set camera open ui: false"), closed + 1) << "the constructor shows it closed";
  const size_t open = LogCount("set camera open ui: true");
  row.Toggled(true);
  EXPECT_EQ(LogCount("set camera open ui: true"), open + 1);

  EXPECT_EQ(OpendOf(row, "flip_btn"), "false");
  const size_t flip = LogCount("set camera flip ui: true");
  row.Rotation180(true);
  EXPECT_EQ(LogCount("set camera flip ui: true"), flip + 1);
  EXPECT_EQ(OpendOf(row, "flip_btn"), "true");
  EXPECT_EQ(OpendOf(row, "camera_btn"), "true");
  row.Rotation180(false);
  EXPECT_EQ(OpendOf(row, "flip_btn"), "false");
  EXPECT_TRUE(row.IsOpend()) << "the flip leaves the row open";
}

// Without the root driver the click shows the install prompt and asks
// nothing; the prompt's install makes the driver ready, the prompt hides
// itself and the next click asks to open the speaker.
TEST(DeviceRowsTest, SpeakerRowAsksOnlyWithTheRootDriverReady) {
  driver_test::Machine machine({{14, 0, 0}, false, true, true});
  auto* drivers = utils::DriverManager::GetInstance();
  ASSERT_FALSE(drivers->RootDriverIsReady());

  SpeakerControlWidget row;
  row.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&row, kWait));
  QSignalSpy asked(&row, &SpeakerControlWidget::SpeakerToggleClicked);
  auto* open = row.findChild<QPushButton*>(QStringLiteral("open_btn"));
  ASSERT_NE(open, nullptr);

  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(asked.count(), 0);
  QWidget* prompt = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->inherits("ByodDriverInstallDialog")) prompt = w;
  }
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->isVisible(); }, kWait));
  EXPECT_EQ(prompt->parentWidget(), nullptr) << "a window of its own";
  EXPECT_FALSE(row.IsOpend());

  auto* install = prompt->findChild<QPushButton*>(QStringLiteral("main_btn"));
  ASSERT_NE(install, nullptr);
  QTest::mouseClick(install, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->isHidden(); }, kWait * testsupport::SlowBuildFactor()))
      << "the prompt hides once the driver is ready";
  EXPECT_TRUE(drivers->RootDriverIsReady());
  EXPECT_EQ(asked.count(), 0);

  QTest::mouseClick(open, Qt::LeftButton);
  ASSERT_EQ(asked.count(), 1);
  EXPECT_TRUE(asked.at(0).at(0).toBool());
  EXPECT_TRUE(prompt->isHidden());
  row.Toggled(true);
  QTest::mouseClick(open, Qt::LeftButton);
  ASSERT_EQ(asked.count(), 2);
  EXPECT_FALSE(asked.at(1).at(0).toBool());
}

TEST(DeviceRowsTest, SwitchLookFollowsOpend) {
  const auto on = QStringLiteral("url(\":/image/switch_btn_on@2x.png\")");
  const auto off = QStringLiteral("url(\":/image/switch_btn_off@2x.png\")");
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.kind);
    auto row = r.make();
    bool has_on = false;
    bool has_off = false;
    for (const auto& rule : testsupport::StyleRules(row->styleSheet())) {
      if (rule.property != "border-image") continue;
      if (rule.value == on) has_on = has_on || rule.selector.contains("[opend=\"true\"]");
      if (rule.value == off) has_off = has_off || !rule.selector.contains("[opend");
    }
    EXPECT_TRUE(has_on);
    EXPECT_TRUE(has_off);

    row->resize(400, row->height());
    row->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.get(), kWait));
    auto* button = row->findChild<QPushButton*>(QString::fromLatin1(r.switch_name));
    ASSERT_NE(button, nullptr);
    // Left of the middle: the knob while off, the blue track while on.
    const QPoint at = button->mapTo(row.get(), QPoint(9, 10));
    const QColor closed = row->grab().toImage().pixelColor(at);
    r.toggled(*row, true);
    const QColor opened = row->grab().toImage().pixelColor(at);
    EXPECT_NE(closed, opened);
    EXPECT_GT(opened.blue(), opened.red() + 80) << opened.name().toStdString();
    EXPECT_GT(closed.red(), 200) << closed.name().toStdString();
  }
}

// Which of the ten segments show the lit picture, read from a grab.
std::vector<bool> LitSegments(LevelBar& bar) {
  const QImage image = bar.grab().toImage();
  std::vector<bool> lit;
  for (int i = 0; i < 10; ++i) {
    auto* segment = bar.findChild<QLabel*>(QStringLiteral("lv_%1").arg(i));
    if (!segment) return {};
    const QColor c = image.pixelColor(segment->geometry().center());
    lit.push_back(c.blue() > c.red() + 80);
  }
  return lit;
}

std::vector<bool> FirstLit(int n) {
  std::vector<bool> lit(10, false);
  for (int i = 0; i < n; ++i) lit[i] = true;
  return lit;
}

TEST(LevelBarTest, SetLevelLightsTheFirstSegments) {
  LevelBar bar;
  EXPECT_EQ(bar.objectName(), "LevelBar");
  EXPECT_EQ(bar.size(), QSize(120, 18));
  EXPECT_EQ(bar.property("level").toInt(), 5);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, kWait));
  EXPECT_EQ(LitSegments(bar), FirstLit(5));
  testsupport::SaveScreenshot(&bar, kLabel, QStringLiteral("level_bar_5"));
  EXPECT_NE(testsupport::StyleValue(bar.styleSheet(), QStringLiteral("QLabel"), QStringLiteral("border-image")),
            QString());

  struct Case {
    int level;
    int lit;
    const char* screenshot;
  };
  const Case cases[] = {{10, 10, "level_bar_10"}, {8, 8, nullptr}, {1, 1, nullptr}, {0, 0, "level_bar_0"},
                        {-3, 0, nullptr},         {11, 0, nullptr}, {9, 9, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    bar.SetLevel(c.level);
    EXPECT_EQ(bar.property("level").toInt(), c.level);
    EXPECT_EQ(LitSegments(bar), FirstLit(c.lit));
    if (c.screenshot) testsupport::SaveScreenshot(&bar, kLabel, QString::fromLatin1(c.screenshot));
  }
}

// A bar that records each level it is given, with the frame it came on.
class RecordingBar : public LevelBar {
 public:
  void SetLevel(int level) override {
    calls.emplace_back(frame, level);
    LevelBar::SetLevel(level);
  }
  int frame = 0;
  std::vector<std::pair<int, int>> calls;
};

using Frame = std::shared_ptr<virtual_device::IAudioFrame>;

Frame MakeFrame(int format, size_t bytes, const std::function<void(uint8_t*)>& fill = nullptr) {
  virtual_device::AudioFormat f;
  f.formatType = static_cast<virtual_device::AudioFormatType>(format);
  auto frame = std::make_shared<virtual_device::AudioFrame>(bytes, std::chrono::steady_clock::now(), f);
  if (fill) fill(frame->GetData());
  return frame;
}

// 960 stereo samples (interleaved) of one value each, or of a full-scale sine.
Frame S16(const std::function<int16_t(size_t)>& sample, size_t count = 1920) {
  return MakeFrame(1, count * 2, [&](uint8_t* data) {
    for (size_t i = 0; i < count; ++i) {
      const int16_t s = sample(i);
      std::memcpy(data + i * 2, &s, 2);
    }
  });
}
Frame Float(float value, size_t count = 1920) {
  return MakeFrame(3, count * 4, [&](uint8_t* data) {
    for (size_t i = 0; i < count; ++i) std::memcpy(data + i * 4, &value, 4);
  });
}
Frame S16Constant(int16_t value) {
  return S16([value](size_t) { return value; });
}
Frame S16Sine() {
  // 48 samples a period per channel: whole periods in the frame.
  return S16([](size_t i) {
    return static_cast<int16_t>(std::lround(32767.0 * std::sin(2.0 * M_PI * static_cast<double>(i / 2) / 48.0)));
  });
}

TEST(MicrophoneLevelTest, LevelFromFrameSequences) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    std::vector<std::pair<int, int>> calls;  // (frame, level) in order
  };
  const Case cases[] = {
      {"silence", {S16Constant(0), S16Constant(0), S16Constant(0), S16Constant(0), S16Constant(0), S16Constant(0),
                   S16Constant(0)},
       {{3, 0}, {5, 0}, {7, 0}}},
      // Three frames summed at the cap give 10, two give 9.
      {"full-scale s16 sine", {S16Sine(), S16Sine(), S16Sine(), S16Sine(), S16Sine()}, {{3, 10}, {5, 9}}},
      // Samples within -1 to 1 stay at or under 4.
      {"full-scale float", {Float(1.0f), Float(-1.0f), Float(1.0f), Float(-1.0f), Float(1.0f)}, {{3, 4}, {5, 4}}},
      {"float half scale", {Float(0.5f), Float(0.5f), Float(0.5f)}, {{3, 4}}},
      // The peak is still small: 15 lights nothing; the next window gives 10.
      {"quiet start", {S16Constant(1), S16Constant(1), S16Constant(1), S16Constant(1), S16Constant(1)},
       {{3, 15}, {5, 10}}},
      // s16 after float: the peak drops from 100 to the s16 cap although it
      // is larger than twice the sum (3 rather than 2).
      {"format change", {Float(1.0f), Float(1.0f), Float(1.0f), S16Constant(15), S16Constant(15)}, {{3, 4}, {5, 3}}},
      {"s32 contributes nothing",
       {MakeFrame(2, 7680, [](uint8_t* d) { std::memset(d, 0x7f, 7680); }),
        MakeFrame(2, 7680, [](uint8_t* d) { std::memset(d, 0x7f, 7680); }),
        MakeFrame(2, 7680, [](uint8_t* d) { std::memset(d, 0x7f, 7680); })},
       {{3, 0}}},
      {"empty frames", {MakeFrame(1, 0), MakeFrame(3, 0), MakeFrame(1, 0)}, {{3, 0}}},
      // Too few bytes for one sample: nothing read, nothing added.
      {"partial samples", {MakeFrame(1, 1, [](uint8_t* d) { d[0] = 0x7f; }),
                           MakeFrame(3, 3, [](uint8_t* d) { std::memset(d, 0x7f, 3); }), MakeFrame(1, 1)},
       {{3, 0}}},
      {"not-a-number and infinite samples", {Float(nan), Float(inf), Float(3e30f)}, {{3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MicrophoneControlWidgetTestPeer::ResetLevelWindow();
    MicrophoneControlWidget row;
    RecordingBar bar;
    MicrophoneControlWidgetTestPeer::UseBar(row, &bar);
    row.Toggled(true);
    for (const Frame& frame : c.frames) {
      ++bar.frame;
      row.DataUpdate(frame);
    }
    EXPECT_EQ(bar.calls, c.calls);
  }
}

TEST(MicrophoneLevelTest, RowBarShowsTheLevelAndReopeningResetsOnlyThePeak) {
  MicrophoneControlWidgetTestPeer::ResetLevelWindow();
  MicrophoneControlWidget row;
  row.resize(400, 96);
  row.Toggled(true);
  row.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&row, kWait));
  auto* bar = row.findChild<LevelBar*>(QStringLiteral("level_bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->size(), QSize(120, 18));
  EXPECT_EQ(LitSegments(*bar), FirstLit(5)) << "five lit until the first level";
  for (int i = 0; i < 3; ++i) row.DataUpdate(S16Sine());
  EXPECT_EQ(bar->property("level").toInt(), 10);
  EXPECT_EQ(LitSegments(*bar), FirstLit(10));
  testsupport::SaveScreenshot(&row, kLabel, QStringLiteral("microphone_row_level_10"));
  row.DataUpdate(nullptr);  // ignored
  EXPECT_EQ(bar->property("level").toInt(), 10);

  // Closed and opened: the peak starts again, the window runs on (one
  // frame counted since the last level).
  row.Toggled(false);
  row.Toggled(true);
  row.DataUpdate(S16Constant(1));
  EXPECT_EQ(bar->property("level").toInt(), 10) << "no level on the second frame of the window";
  row.DataUpdate(S16Constant(1));
  // Sum 2 against a peak of 4: 6.02 / 4 * 10.
  EXPECT_EQ(bar->property("level").toInt(), 15);
  EXPECT_EQ(LitSegments(*bar), FirstLit(0));
}

}  // namespace
