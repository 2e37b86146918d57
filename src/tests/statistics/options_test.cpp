// The mirroring options panel on the test X server with settings in a
// private folder: each row's start state from its key, the handlers without
// a controller, touch-back without the accessibility permission, the
// speaker row following the BYOD model, and how the panel looks.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/setting.h"
#include "data_center/data_center.h"
#include "event_report/event_report_config.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "platform/permission/permission_store.h"
#include "statistics/statistics_test_support.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"

namespace {

using namespace statistics_test;
using P = StatisticsTestPeer;

constexpr int kOptionsWait = 10000;

// Fresh home, data (the settings file) and temporary folders; analytics
// pointed at a closed loopback port.
class SettingsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>("statistics");
    for (const char* sub : {"/home", "/data", "/tmp"}) ::mkdir((dir_->path() + sub).c_str(), 0700);
    ::setenv("HOME", (dir_->path() + "/home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_->path() + "/data").c_str(), 1);
    ::setenv("TMPDIR", (dir_->path() + "/tmp").c_str(), 1);
    event::GetEventReportConfig().strategy_origin = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
  }
  void TearDown() override { dir_.reset(); }

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
};
auto* const kSettings = ::testing::AddGlobalTestEnvironment(new SettingsEnvironment);

bool Stored(Setting::SettingKey key) { return Setting::GetInstance()->GetValueInternal<bool>(key); }
void Store(Setting::SettingKey key, bool value) { Setting::SetValue(key, value); }

const char* const kRows[] = {"dnd_", "weak_net_", "hd_", "touchback_", "fullscreen_", "quality_enhance_", "pc_speaker_"};

// The panel in a window; its rows filled on the first turn of the loop.
struct Panel {
  QWidget window;
  Options* options = nullptr;

  Panel() {
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window.setGeometry(300, 200, 191, 262);
    options = new Options(&window);
    options->setGeometry(0, 0, 191, 262);
    // As the statistics page does.
    options->setMaximumHeight(32767);
  }
  OptionItem* Row(const char* name) { return options->findChild<OptionItem*>(name); }
  bool Filled() { return OptionName(Row("pc_speaker_")) == "Transmit sound"; }
  void Show() {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, kOptionsWait));
    EXPECT_TRUE(Pump([&] { return Filled(); }));
    // A row with a wrapped name is taller than the form's 30 px: the panel
    // takes the height its rows need, as it has on the statistics page.
    EXPECT_TRUE(Pump([&] {
      const int needed = std::max(262, options->layout()->minimumSize().height());
      if (options->height() == needed) return true;
      window.resize(window.width(), needed);
      options->resize(options->width(), needed);
      return false;
    }));
  }
};

// Whatever the handlers log.
size_t HandlerLines() {
  size_t n = 0;
  for (const char* text : {"set touch back:", "set session audit:", "set weak net:", "set HD enable:",
                           "set full screen:", "set enhanced quality:", "set SendAudio quality:"})
    n += LogCount(text);
  return n;
}

void StoreAll(bool value, bool touch_opened, bool touch_enabled) {
  for (auto key : {Setting::kDNDMode, Setting::kWeakNetwork, Setting::kEnableHardwareAcceleration,
                   Setting::kKeepAspectRatio, Setting::kEnhanceVideoQuality, Setting::kPcSpeaker})
    Store(key, value);
  DataCenter::GetTouchbackData()->SetToggled(touch_opened);
  DataCenter::GetTouchbackData()->SetEnable(touch_enabled);
}

TEST(OptionsTest, RowsStartFromTheirKeys) {
  struct Case {
    const char* name;
    bool stored;
    bool touch_opened;
    bool touch_enabled;
    // dnd, weak net, hd, touch, full screen, quality, speaker
    std::vector<bool> checked;
  };
  const Case cases[] = {
      {"all keys true", true, true, true, {true, true, true, true, false, true, false}},
      {"all keys false", false, false, true, {false, false, false, false, true, false, true}},
      {"touch on but not available", false, true, false, {false, false, false, false, true, false, true}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    StoreAll(k.stored, k.touch_opened, k.touch_enabled);
    const size_t handled = HandlerLines();
    Panel p;
    // Until the loop turns, every row is unchecked and unnamed.
    for (const char* row : kRows) {
      EXPECT_FALSE(p.Row(row)->isChecked()) << row;
      EXPECT_EQ(Text(p.Row(row), "option_name_"), "") << row;
    }
    p.Show();
    for (size_t i = 0; i < k.checked.size(); ++i) EXPECT_EQ(p.Row(kRows[i])->isChecked(), k.checked[i]) << kRows[i];
    EXPECT_EQ(HandlerLines(), handled) << "no handler runs at start";
    EXPECT_EQ(OptionName(p.Row("dnd_")), "Exclusive mode");
    EXPECT_EQ(OptionName(p.Row("hd_")), "Hardware Acceleration");
    EXPECT_EQ(Text(p.options, "titile_"), "Options");
  }
}

// At the panel's own width a name too long for one line wraps onto a second
// and its row grows to hold it; a name that cannot show whole even so (a
// word wider than the room, more than two lines) elides on one line with
// the whole name as the row's tool tip; a wider panel puts each on one line.
TEST(OptionsTest, ANameTooLongForOneLineWrapsAndOneThatCannotFitElides) {
  Panel p;
  p.Show();
  OptionItem* hd = p.Row("hd_");
  QLabel* name = hd->findChild<QLabel*>("option_name_");
  ASSERT_NE(name, nullptr);
  const QFontMetrics metrics(name->font());
  // Laid out: the name has the room between icon and check mark.
  ASSERT_TRUE(Pump([&] { return name->width() > 100; })) << name->width();
  struct Case {
    const char* name;
    QString text;
    bool whole;
    int lines;  // when whole
  };
  const Case cases[] = {
      {"one line", "Touch", true, 1},
      {"two lines", "Hardware Acceleration", true, 2},
      {"a word wider than the room", "Hardwarebeschleunigungsmodus", false, 0},
      {"three lines", "Enhanced quality for every receiver of the share", false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    hd->SetName(k.text);
    ASSERT_TRUE(Pump([&] { return OptionName(hd) == k.text; })) << name->text().toStdString();
    const QRect shown = name->geometry();
    EXPECT_TRUE(hd->rect().contains(shown));
    EXPECT_TRUE(p.options->rect().contains(hd->geometry())) << "the row stays inside the panel";
    if (k.whole) {
      EXPECT_EQ(name->text(), k.text);
      EXPECT_TRUE(hd->toolTip().isEmpty());
      // Every line within the room, all of them within the label's height.
      const QRect needed = metrics.boundingRect(QRect(0, 0, name->width(), 1000), Qt::TextWordWrap, k.text);
      EXPECT_LE(needed.width(), name->width());
      EXPECT_LE(needed.height(), name->height());
      EXPECT_EQ(needed.height() / metrics.lineSpacing(), k.lines);
      if (k.lines == 1) {
        EXPECT_EQ(hd->height(), 30);
      } else {
        EXPECT_GT(hd->height(), 30);
      }
    } else {
      EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
      EXPECT_LE(metrics.horizontalAdvance(name->text()), name->contentsRect().width());
      EXPECT_EQ(hd->toolTip(), k.text);
      EXPECT_EQ(hd->height(), 30);
    }
  }

  // Room for the whole name on one line: no second line, no tool tip.
  hd->SetName("Hardware Acceleration");
  p.window.resize(400, p.window.height());
  p.options->setMaximumWidth(400);
  p.options->resize(400, p.options->height());
  ASSERT_TRUE(Pump([&] { return hd->height() == 30 && name->text() == "Hardware Acceleration"; }))
      << hd->height() << " " << name->text().toStdString();
  EXPECT_TRUE(hd->toolTip().isEmpty());
  EXPECT_FALSE(name->wordWrap());
  // And narrow again: two lines.
  p.options->resize(191, p.options->height());
  ASSERT_TRUE(Pump([&] { return hd->height() > 30; })) << hd->height();
  EXPECT_EQ(name->text(), "Hardware Acceleration");
  EXPECT_TRUE(hd->toolTip().isEmpty());
}

TEST(OptionsTest, HandlersWithoutControllerStillStore) {
  struct Case {
    const char* row;
    Setting::SettingKey key;
    bool stored_after;  // toggled on from all keys false
    const char* log;    // null: nothing beyond the handler's own line
  };
  const Case cases[] = {
      {"dnd_", Setting::kDNDMode, true, "controller is nullptr, set session audit fail"},
      {"weak_net_", Setting::kWeakNetwork, true, "controller is nullptr"},
      {"hd_", Setting::kEnableHardwareAcceleration, true, "controller is nullptr"},
      {"quality_enhance_", Setting::kEnhanceVideoQuality, true, "controller is nullptr"},
      // These two start checked with their keys false; a click turns them off.
      {"fullscreen_", Setting::kKeepAspectRatio, true, "controller is nullptr"},
      {"pc_speaker_", Setting::kPcSpeaker, true, nullptr},
  };
  StoreAll(false, false, true);
  Panel p;
  p.Show();
  QSignalSpy full(p.options, &Options::FullScreenChanged);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.row);
    const size_t errors = k.log ? LogCount(k.log) : 0;
    const size_t handled = HandlerLines();
    const bool was = p.Row(k.row)->isChecked();
    QTest::mouseClick(p.Row(k.row), Qt::LeftButton);
    EXPECT_NE(p.Row(k.row)->isChecked(), was);
    EXPECT_EQ(Stored(k.key), k.stored_after);
    EXPECT_EQ(HandlerLines(), handled + 1);
    if (k.log) {
      EXPECT_EQ(LogCount(k.log), errors + 1);
    }
  }
  ASSERT_EQ(full.count(), 1);
  EXPECT_EQ(full.at(0).at(0).toBool(), false);
  // Toggling "Exclusive mode" to the value it already stores does nothing.
  const size_t audit = LogCount("set session audit:");
  Store(Setting::kDNDMode, false);
  QTest::mouseClick(p.Row("dnd_"), Qt::LeftButton);
  EXPECT_FALSE(p.Row("dnd_")->isChecked());
  EXPECT_EQ(LogCount("set session audit:"), audit);
}

TEST(OptionsTest, TouchWithoutPermissionFallsBackAndPrompts) {
  auto permissions = platform::SimulatedPermissions();
  ASSERT_NE(permissions, nullptr);
  StoreAll(false, false, true);
  Panel p;
  p.Show();
  auto prompt = P::Prompt(*p.options);
  ASSERT_NE(prompt, nullptr);
  permissions->SetAccessibilityTrusted(false);
  const size_t off = LogCount("set touch back: false");
  QTest::mouseClick(p.Row("touchback_"), Qt::LeftButton);
  EXPECT_FALSE(p.Row("touchback_")->isChecked());
  EXPECT_FALSE(Stored(Setting::kEnableTouch));
  EXPECT_FALSE(DataCenter::GetTouchbackData()->IsOpend());
  EXPECT_EQ(LogCount("set touch back: false"), off + 1);
  EXPECT_EQ(LogCount("set touch back: true"), 0u);
  ASSERT_TRUE(Pump([&] { return prompt->isVisible(); }));
  testsupport::SaveScreenshot(prompt.get(), "statistics", "touch_permission_prompt");

  // Granted later: the prompt's own poll reports it and the panel hides it.
  permissions->SetAccessibilityTrusted(true);
  EXPECT_TRUE(Pump([&] { return !prompt->isVisible(); }));
  QTest::mouseClick(p.Row("touchback_"), Qt::LeftButton);
  EXPECT_TRUE(p.Row("touchback_")->isChecked());
  EXPECT_TRUE(Stored(Setting::kEnableTouch));
  EXPECT_EQ(LogCount("set touch back: true"), 1u);
  EXPECT_FALSE(prompt->isVisible());
}

TEST(OptionsTest, SpeakerRowFollowsTheReceiversSpeaker) {
  Panel p;
  p.Show();
  auto* speaker = p.Row("pc_speaker_");
  EXPECT_TRUE(speaker->isVisible());
  for (bool started : {true, false, true, false}) {
    SCOPED_TRACE(started);
    DataCenter::GetByodData()->SetSpeakerStart(started);
    EXPECT_EQ(speaker->isVisible(), !started);
  }
}

TEST(OptionsTest, PanelScreenshot) {
  StoreAll(false, true, true);
  Panel p;
  p.Show();
  QApplication::processEvents();
  testsupport::SaveScreenshot(&p.window, "statistics", "options");
  const QImage image = p.window.grab().toImage();
  // A white panel with a blue rim.
  const QRgb inside = image.pixel(image.width() / 2, 8);
  EXPECT_GT(qRed(inside), 245);
  EXPECT_GT(qGreen(inside), 245);
  bool rim = false;
  for (int y = 0; y < 4; ++y) {
    const QRgb p = image.pixel(image.width() / 2, y);
    rim = rim || qBlue(p) > qRed(p) + 10;
  }
  EXPECT_TRUE(rim) << "the rim is blue";
  // Checked rows show the blue tick, unchecked ones the grey box.
  struct Mark {
    const char* row;
    bool checked;
  };
  for (const Mark m : {Mark{"touchback_", true}, Mark{"fullscreen_", true}, Mark{"dnd_", false}, Mark{"hd_", false}}) {
    SCOPED_TRACE(m.row);
    EXPECT_EQ(p.Row(m.row)->isChecked(), m.checked);
    auto* check = p.Row(m.row)->findChild<QLabel*>("option_checked_");
    // Inside the box's left edge, clear of the tick.
    const QRgb c = image.pixel(check->mapTo(&p.window, QPoint(1, check->height() / 2)));
    if (m.checked) {
      EXPECT_GT(qBlue(c), qRed(c) + 60) << "blue";
    } else {
      EXPECT_LT(qRed(c), 200) << "the grey outline";
      EXPECT_LT(std::abs(qBlue(c) - qRed(c)), 40);
    }
  }
}

}  // namespace
