// The frame-sequence player: frames are solid-colour files in a temporary
// folder, stepped with the slot and told apart by the colour painted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "component/gif_player.h"
#include "controls_test_support.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"

namespace {

// Long enough that no tick comes from the timer while a test steps by hand.
constexpr int kIdleInterval = 600000;

class GifPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    player_.resize(16, 16);
  }

  // Writes frames <prefix>0.png .. <prefix>(count-1).png, each its own colour.
  void WriteFrames(const QString& prefix, int count) {
    for (int i = 0; i < count; ++i) {
      const QColor color = QColor::fromHsv((colours_.size() * 37) % 360, 255, 200 + (colours_.size() % 2) * 55);
      const std::string name = prefix.toStdString() + std::to_string(i);
      ASSERT_TRUE(controls_test::WriteSolidPng(dir_.filePath(QStringLiteral("%1%2.png").arg(prefix).arg(i)), color));
      colours_[color.rgb()] = name;
    }
  }
  QString Pattern(const QString& prefix) const { return dir_.filePath(prefix + QStringLiteral("%1.png")); }

  // The frame painted now: its name, or "" when none is.
  std::string Shown() {
    const QColor color = controls_test::CenterColor(&player_);
    auto it = colours_.find(color.rgb());
    return it == colours_.end() ? std::string() : it->second;
  }
  std::vector<std::string> Step(int ticks) {
    std::vector<std::string> shown;
    for (int i = 0; i < ticks; ++i) {
      player_.OnChangeFrame();
      shown.push_back(Shown());
    }
    return shown;
  }
  QTimer* Timer() { return player_.findChild<QTimer*>(); }

  QTemporaryDir dir_;
  std::map<QRgb, std::string> colours_;
  GifPlayer player_;
};

using Frames = std::vector<std::string>;

TEST_F(GifPlayerTest, CyclesFromTheKeptIndexAndKeepsTheOldPictureUntilTheTick) {
  WriteFrames("f", 3);
  EXPECT_EQ(Shown(), "");
  player_.SetImageCluster(Pattern("f"), 3, kIdleInterval, QString());
  EXPECT_EQ(Shown(), "") << "nothing is loaded before the first tick";
  EXPECT_EQ(Step(5), (Frames{"f0", "f1", "f2", "f0", "f1"}));
  testsupport::SaveScreenshot(&player_, QStringLiteral("controls"), "gif_player_frame");

  WriteFrames("g", 3);
  player_.SetImageCluster(Pattern("g"), 3, kIdleInterval, QString());
  EXPECT_EQ(Shown(), "f1") << "the old picture stays until the first tick";
  EXPECT_EQ(Step(2), (Frames{"g2", "g0"}));
}

TEST_F(GifPlayerTest, ShorterSequenceContinuesModuloItsCount) {
  WriteFrames("t", 10);
  WriteFrames("v", 5);
  player_.SetImageCluster(Pattern("t"), 10, kIdleInterval, QString());
  Step(7);
  player_.SetImageCluster(Pattern("v"), 5, kIdleInterval, QString());
  EXPECT_EQ(Step(8), (Frames{"v2", "v3", "v4", "v0", "v1", "v2", "v3", "v4"}));
}

TEST_F(GifPlayerTest, HoverSequencePlaysAtTheSameIndex) {
  WriteFrames("f", 4);
  WriteFrames("h", 4);
  player_.SetImageCluster(Pattern("f"), 4, kIdleInterval, Pattern("h"));
  EXPECT_EQ(Step(1), (Frames{"f0"}));
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(&player_, &enter);
  EXPECT_EQ(Shown(), "f0") << "hover takes effect at the next tick";
  EXPECT_EQ(Step(2), (Frames{"h1", "h2"}));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&player_, &leave);
  EXPECT_EQ(Step(2), (Frames{"f3", "f0"}));

  // Without a hover pattern the normal frames play while hovered.
  player_.SetImageCluster(Pattern("f"), 4, kIdleInterval, QString());
  QApplication::sendEvent(&player_, &enter);
  EXPECT_EQ(Step(2), (Frames{"f1", "f2"}));
}

TEST_F(GifPlayerTest, MissingFramePaintsNothingAndThePlayerGoesOn) {
  WriteFrames("f", 3);
  ASSERT_TRUE(QFile::remove(dir_.filePath("f1.png")));
  player_.SetImageCluster(Pattern("f"), 3, kIdleInterval, QString());
  EXPECT_EQ(Step(4), (Frames{"f0", "", "f2", "f0"}));

  // Not a picture at all.
  QFile junk(dir_.filePath("f1.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a png");
  junk.close();
  EXPECT_EQ(Step(3), (Frames{"", "f2", "f0"}));
}

TEST_F(GifPlayerTest, PatternWithoutPlaceholderShowsOneFile) {
  WriteFrames("f", 3);
  player_.SetImageCluster(dir_.filePath("f2.png"), 3, kIdleInterval, QString());
  EXPECT_EQ(Step(3), (Frames{"f2", "f2", "f2"}));
}

TEST_F(GifPlayerTest, ZeroFrameCountTickChangesNothing) {
  WriteFrames("f", 3);
  player_.SetImageCluster(Pattern("f"), 3, kIdleInterval, QString());
  Step(1);
  player_.SetImageCluster(Pattern("f"), 0, kIdleInterval, QString());
  EXPECT_EQ(Step(2), (Frames{"f0", "f0"}));
  player_.SetImageCluster(Pattern("f"), -2, kIdleInterval, QString());
  EXPECT_EQ(Step(1), (Frames{"f0"}));
  // The index was kept through the empty ticks.
  player_.SetImageCluster(Pattern("f"), 3, kIdleInterval, QString());
  EXPECT_EQ(Step(1), (Frames{"f1"}));
}

TEST_F(GifPlayerTest, TimerRunsWhileVisibleWithAPattern) {
  WriteFrames("f", 2);
  ASSERT_NE(Timer(), nullptr);
  EXPECT_FALSE(Timer()->isActive());
  player_.SetImageCluster(Pattern("f"), 2, kIdleInterval, QString());
  EXPECT_TRUE(Timer()->isActive());
  EXPECT_FALSE(Timer()->isSingleShot());
  Step(1);
  EXPECT_EQ(Shown(), "f0");

  player_.SetImageCluster(QString(), 0, 0, QString());
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_EQ(Shown(), "") << "an empty pattern clears the picture";

  player_.SetImageCluster(Pattern("f"), 2, 40, QString());
  ASSERT_TRUE(controls_test::ShowAndWait(&player_));
  EXPECT_TRUE(Timer()->isActive());
  EXPECT_EQ(Timer()->interval(), 40);
  player_.hide();
  EXPECT_FALSE(Timer()->isActive());
  ASSERT_TRUE(controls_test::ShowAndWait(&player_));
  EXPECT_TRUE(Timer()->isActive()) << "showing again restarts it";
  EXPECT_EQ(Timer()->interval(), 40);
  player_.hide();
  EXPECT_FALSE(Timer()->isActive());

  // Showing without a pattern leaves it stopped.
  player_.SetImageCluster(QString(), 0, 0, QString());
  ASSERT_TRUE(controls_test::ShowAndWait(&player_));
  EXPECT_FALSE(Timer()->isActive());
}

TEST_F(GifPlayerTest, TimerTicksStepTheFrames) {
  WriteFrames("f", 2);
  player_.SetImageCluster(Pattern("f"), 2, 5, QString());
  ASSERT_TRUE(controls_test::ShowAndWait(&player_));
  // Frame f1 shows once the timer has stepped at least twice.
  EXPECT_TRUE(testsupport::WaitFor([&] {
    QApplication::processEvents();
    return Shown() == "f1";
  }));
}

}  // namespace
