// Text fitting, Wi-Fi address helpers, interruptible sleeping and the
// window-mode default.
#include <QFontMetrics>
#include <QTextLayout>
#include <chrono>
#include <vector>

#include "app_test_support.h"
#include "orrin/utils/os/unix/os.h"
#include "utils/font_factory.h"
#include "utils/sleep_utils.h"
#include "utils/text_utils.h"
#include "utils/wifi_utils.h"
#include "utils/window_mode_manager.h"

namespace {

constexpr int kWidth = 160;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString family = fonts_.RegisterFont(KV_TEST_FONT);
    ASSERT_EQ(family, "DejaVu Sans");
    font_ = QFont(family);
    font_.setPixelSize(14);
  }

  // The words "word0 word1 ..." until the text takes `lines` lines.
  QString TextOfLines(int lines) {
    QString text;
    for (int i = 0; GetLines(text, font_, kWidth) < lines || text.isEmpty(); ++i) {
      text += QString("word%1 ").arg(i);
      if (i > 200) break;
    }
    return text.trimmed();
  }

  apptest::GuiApp app_;
  utils::FontFactory fonts_;
  QFont font_;
};

TEST_F(TextTest, TwoLinesOfThreeEndElidedInTheSecond) {
  const QString text = TextOfLines(3);
  ASSERT_EQ(GetLines(text, font_, kWidth), 3);
  QTextLayout layout(text, font_);
  layout.beginLayout();
  QTextLine first = layout.createLine();
  first.setLineWidth(kWidth);
  layout.endLayout();
  const QString first_text = text.left(first.textLength());

  const QString elided = GetElidedText(text, font_, kWidth, 2);
  ASSERT_TRUE(elided.startsWith(first_text)) << elided.toStdString();
  EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
  EXPECT_FALSE(elided.contains('\n'));
  const QString rest = elided.mid(first_text.size());
  EXPECT_FALSE(rest.isEmpty());
  EXPECT_LE(QFontMetrics(font_).horizontalAdvance(rest), kWidth);
  EXPECT_LT(elided.size(), text.size());
}

TEST_F(TextTest, FittingTextComesBackUnchanged) {
  for (int lines : {1, 2}) {
    const QString text = TextOfLines(lines);
    ASSERT_EQ(GetLines(text, font_, kWidth), lines);
    EXPECT_EQ(GetElidedText(text, font_, kWidth, 2), text) << lines;
  }
}

TEST_F(TextTest, OneLineIsQtsElision) {
  const QString text = TextOfLines(3);
  EXPECT_EQ(GetElidedText(text, font_, kWidth, 1), QFontMetrics(font_).elidedText(text, Qt::ElideRight, kWidth));
  EXPECT_EQ(GetLines("", font_, kWidth), 1);
  EXPECT_EQ(GetElidedText("", font_, kWidth, 2), "");
}

TEST(WifiUtilsTest, BssidMatch) {
  struct Case {
    std::string a, b;
    bool match;
  };
  const Case cases[] = {
      {"AA:BB:CC:dd:ee:ff", "11:22:33:DD:EE:FF", true},
      {"aa:bb:cc:dd:ee:ff", "aa:bb:cc:dd:ee:fe", false},
      {"dd:ee:ff", "DD:EE:FF", true},
      {"d:ee:ff", "d:ee:ff", false},  // 7 characters
      {"d:ee:ff", "aa:bb:cc:0d:ee:ff", false},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(client::utils::BssidMatch(c.a, c.b), c.match) << c.a << " " << c.b;
}

TEST(WifiUtilsTest, MacAddressToString) {
  struct Case {
    std::vector<uint16_t> values;
    std::string text;
  };
  const Case cases[] = {
      {{0, 26, 11}, "00:1a:0b"},
      {{}, ""},
      {{256}, "100"},
      {{0xff, 0xAB, 0x1234}, "ff:ab:1234"},
  };
  for (const auto& c : cases) EXPECT_EQ(client::utils::MacAddressToString(c.values), c.text);
}

// Records the sleeps instead of sleeping.
class SleepRecorder {
 public:
  SleepRecorder() {
    kvs::utils::SetSleepFunction([this](std::chrono::milliseconds ms) { sleeps.push_back(ms.count()); });
  }
  ~SleepRecorder() { kvs::utils::SetSleepFunction(nullptr); }
  std::vector<long> sleeps;
};

TEST(SleepTest, SafeSleepAsksBeforeEachStep) {
  struct Case {
    unsigned total, step;
    int true_from;  // answers before the first "stop"; -1 never
    int asks;
    std::vector<long> sleeps;
  };
  const Case cases[] = {
      {200, 30, -1, 7, std::vector<long>(7, 30)},
      {2000, 30, 0, 1, {}},
      {200, 30, 2, 3, {30, 30}},
      {50, 50, -1, 0, {50}},
      {40, 50, -1, 0, {40}},
      {0, 0, -1, 0, {}},
      {25, 0, -1, 3, {10, 10, 10}},
  };
  for (const auto& c : cases) {
    SleepRecorder recorder;
    int asks = 0;
    SafeSleep(c.total, c.step, [&] {
      ++asks;
      return c.true_from >= 0 && asks > c.true_from;
    });
    EXPECT_EQ(asks, c.asks) << c.total << "/" << c.step;
    EXPECT_EQ(recorder.sleeps, c.sleeps) << c.total << "/" << c.step;
  }
  SleepRecorder recorder;
  SafeSleep(90, 30, nullptr);
  EXPECT_EQ(recorder.sleeps, (std::vector<long>{30, 30, 30}));
  MySleep(0);
  MySleep(7);
  EXPECT_EQ(recorder.sleeps, (std::vector<long>{30, 30, 30, 7}));
}

TEST(WindowModeTest, StartsAndStaysMini) {
  WindowModeManager manager;
  EXPECT_EQ(manager.GetMode(), WindowModeManager::kMini);
}

}  // namespace
