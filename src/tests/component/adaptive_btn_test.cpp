// The adaptive button outside a Chinese interface: width between minimum and
// maximum, height by line count, radius, colours, the template read once and
// the release recovery.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <algorithm>

#include "component/button/adaptive_btn.h"
#include "controls_test_support.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "utils/text_utils.h"

namespace {

using controls_test::LogLines;
using controls_test::Value;

const QString kAdaptiveButtonType = QStringLiteral("QPushButton");
const QString kAdaptiveLabel = QStringLiteral("QLabel");
const QString kAdaptiveShots = QStringLiteral("controls");
constexpr int kPadding = 12;

QLabel* TextLabel(AdaptiveBtn& button) { return button.findChild<QLabel*>("text_label"); }

// The mirror page's settings.
void SetUpLikeTheMirrorPage(AdaptiveBtn& button, int min_width, int max_width) {
  button.SetPadding(kPadding);
  button.SetTextAttribute(Qt::white, 14);
  button.SetMinWidth(min_width);
  button.SetMaxWidth(max_width);
  button.SetMutiLineBoxHeight({40, 44, 58});
}

// Shown and styled, then measured again with the styled label font.
void ShowStyled(AdaptiveBtn& button) {
  ASSERT_TRUE(controls_test::ShowAndWait(&button));
  button.UpdateUI();
  button.UpdateUI();
  ASSERT_EQ(TextLabel(button)->font().pixelSize(), 14);
}

int NeededWidth(AdaptiveBtn& button) {
  const QFontMetrics metrics(TextLabel(button)->font());
  return metrics.boundingRect(TextLabel(button)->text()).width() + 2 * metrics.averageCharWidth() + 2 * kPadding;
}

// "word word ..." with as many words as it takes to need `lines` lines at
// the text width of a 178-wide button.
QString TextOfLines(int lines) {
  QFont font = AdaptiveBtn().findChild<QLabel*>("text_label")->font();
  font.setPixelSize(14);
  QString text = QStringLiteral("Start");
  while (GetLines(text, font, 178 - 2 * kPadding) < lines) text += QStringLiteral(" mirroring");
  EXPECT_EQ(GetLines(text, font, 178 - 2 * kPadding), lines);
  return text;
}

enum class Width { kMinimum, kMaximum, kNeeded, kLargerOfMinimumAndNeeded };

struct WidthCase {
  const char* name;
  int min_width;
  int max_width;
  const char* text;
  Width expected;
};

TEST(AdaptiveBtnTest, WidthFollowsTheTextBetweenMinimumAndMaximum) {
  const WidthCase cases[] = {
      {"short text", 162, 178, "Start", Width::kLargerOfMinimumAndNeeded},
      {"long text", 162, 178, "Start mirroring to the receiver now", Width::kMaximum},
      {"no limits, short", 0, 0, "Start", Width::kNeeded},
      {"no limits, long", 0, 0, "Start mirroring to the receiver now", Width::kNeeded},
      {"maximum below minimum", 120, 100, "Start mirroring to the receiver now", Width::kNeeded},
      {"needed above minimum", 40, 300, "Start mirroring", Width::kNeeded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveBtn button;
    SetUpLikeTheMirrorPage(button, c.min_width, c.max_width);
    button.SetText(QString::fromUtf8(c.text));
    ShowStyled(button);
    const int needed = NeededWidth(button);
    int expected = 0;
    switch (c.expected) {
      case Width::kMinimum: expected = c.min_width; break;
      case Width::kMaximum: expected = c.max_width; break;
      case Width::kNeeded: expected = needed; break;
      case Width::kLargerOfMinimumAndNeeded: expected = std::max(c.min_width, needed); break;
    }
    if (c.expected == Width::kMaximum) {
      ASSERT_GT(needed, c.max_width);
    }
    if (c.expected == Width::kNeeded) {
      ASSERT_GE(needed, c.min_width);
    }
    EXPECT_EQ(button.minimumWidth(), expected);
    EXPECT_EQ(button.maximumWidth(), expected);
  }
}

TEST(AdaptiveBtnTest, HeightFollowsTheLineCount) {
  const struct {
    int lines;
    int height;
    const char* screenshot;
  } cases[] = {{1, 40, "adaptive_button_one_line"}, {2, 44, "adaptive_button_two_lines"},
               {3, 58, "adaptive_button_three_lines"}, {4, 58, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    AdaptiveBtn button;
    SetUpLikeTheMirrorPage(button, 162, 178);
    button.SetText(TextOfLines(c.lines));
    button.UpdateUI();
    EXPECT_EQ(button.minimumHeight(), c.height);
    EXPECT_EQ(button.maximumHeight(), c.height);
    EXPECT_TRUE(TextLabel(button)->wordWrap());
    if (c.screenshot != nullptr) {
      ShowStyled(button);
      testsupport::SaveScreenshot(&button, kAdaptiveShots, c.screenshot);
    }
  }
}

TEST(AdaptiveBtnTest, RadiusIsCappedAtHalfTheBoxHeight) {
  const struct {
    int radius;
    const char* expected;
  } cases[] = {{20, "20px"}, {30, "20px"}, {0, "0px"}, {-1, "20px"}, {7, "7px"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    AdaptiveBtn button;
    SetUpLikeTheMirrorPage(button, 162, 178);
    button.SetRadius(c.radius);
    button.SetText(QStringLiteral("Start"));
    button.UpdateUI();
    ASSERT_EQ(button.height(), 40);
    EXPECT_EQ(Value(button, kAdaptiveButtonType, "border-radius"), c.expected);
  }
}

TEST(AdaptiveBtnTest, StyleCarriesThemeAndTextColours) {
  AdaptiveBtn button;
  button.UpdateUI();
  EXPECT_EQ(Value(button, kAdaptiveButtonType, "background-color"), "rgba(73,129,242,255)");
  EXPECT_EQ(Value(button, "QPushButton:hover", "background-color"), "rgba(73,129,242,178)");
  EXPECT_EQ(Value(button, "QPushButton:pressed", "background-color"), "rgba(73,129,242,178)");
  EXPECT_EQ(Value(button, "QPushButton:disabled", "background-color"), "rgba(0,0,0,63)");
  EXPECT_EQ(Value(button, kAdaptiveButtonType, "font-size"), "14px");
  EXPECT_EQ(Value(button, kAdaptiveButtonType, "padding"), "0px");
  EXPECT_EQ(Value(button, kAdaptiveLabel, "color"), "rgba(0,0,0,255)") << "an unset text colour is opaque black";
  EXPECT_EQ(Value(button, kAdaptiveLabel, "font-size"), "14px");

  button.SetThemeColor(kRedSeries);
  button.SetTextAttribute(Qt::red, 0);
  button.UpdateUI();
  EXPECT_EQ(Value(button, kAdaptiveButtonType, "background-color"), "rgba(239,15,107,255)");
  EXPECT_EQ(Value(button, "QPushButton:hover", "background-color"), "rgba(229,15,107,229)");
  EXPECT_EQ(Value(button, "QPushButton:pressed", "background-color"), "rgba(239,15,107,127)");
  EXPECT_EQ(Value(button, kAdaptiveLabel, "color"), "rgba(255,0,0,255)");
  EXPECT_EQ(Value(button, kAdaptiveLabel, "font-size"), "14px") << "a size of 0 keeps the text size";

  button.SetTextAttribute(Qt::white, -3);
  button.UpdateUI();
  EXPECT_EQ(Value(button, kAdaptiveButtonType, "font-size"), "14px");
  button.SetTextAttribute(Qt::white, 18);
  button.UpdateUI();
  EXPECT_EQ(Value(button, kAdaptiveButtonType, "font-size"), "18px");
  EXPECT_EQ(Value(button, kAdaptiveLabel, "font-size"), "18px");
}

TEST(AdaptiveBtnTest, MultiLineBoxHeightsBringTheBoxIntoRange) {
  const struct {
    int before;
    int after;
  } cases[] = {{30, 40}, {70, 58}, {44, 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    AdaptiveBtn button;
    button.SetMutiLineBoxHeight({c.before, c.before, c.before});
    button.UpdateUI();
    ASSERT_EQ(button.height(), c.before);
    button.SetMutiLineBoxHeight({40, 44, 58});
    button.UpdateUI();
    EXPECT_EQ(button.height(), c.after);
  }
}

TEST(AdaptiveBtnTest, ConstructorQueuesOneLayoutAndImageAndSpacingDoNothing) {
  AdaptiveBtn button;
  EXPECT_NE(button.maximumHeight(), 40) << "nothing fixed before the event loop turns";
  EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
  ASSERT_TRUE(testsupport::WaitFor([&] {
    QApplication::processEvents();
    return button.maximumHeight() == 40;
  }));
  EXPECT_EQ(button.minimumHeight(), 40);
  EXPECT_EQ(button.minimumWidth(), button.maximumWidth());
  EXPECT_FALSE(button.styleSheet().isEmpty());

  button.SetText(QStringLiteral("Start"));
  button.UpdateUI();
  const int width = button.width();
  button.SetImage(QStringLiteral(":/image/switch_btn_on@2x.png"), QSize(16, 16));
  button.SetSpacing(8);
  button.UpdateUI();
  EXPECT_EQ(button.width(), width);
  EXPECT_EQ(button.findChildren<QLabel*>().size(), 1);
  EXPECT_EQ(button.layout()->count(), 3);
  EXPECT_EQ(TextLabel(button)->text(), "Start") << "no space added outside Chinese";
}

TEST(AdaptiveBtnTest, TemplateIsReadOnceAndRetriedAfterFailure) {
  const struct {
    const char* name;
    bool empty_replacement;
    const char* line;
  } cases[] = {{"missing", false, "open file :/qss/adaptive_button.qss error"}, {"empty", true, "qss is null"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveBtn button;
    SetUpLikeTheMirrorPage(button, 162, 178);
    button.SetText(QStringLiteral("Start"));
    const size_t before = LogLines(c.line, 'E');
    {
      testsupport::AppResourcesGone gone(c.empty_replacement ? QStringLiteral(KV_EMPTY_TEMPLATES_RCC) : QString());
      if (c.empty_replacement) {
        ASSERT_TRUE(gone.registered());
      }
      button.UpdateUI();
      EXPECT_EQ(button.minimumWidth(), 162) << "geometry applies without the template";
      EXPECT_EQ(button.maximumHeight(), 40);
      EXPECT_TRUE(button.styleSheet().isEmpty());
      EXPECT_EQ(LogLines(c.line, 'E'), before + 1);
    }
    button.UpdateUI();
    EXPECT_EQ(Value(button, kAdaptiveButtonType, "background-color"), "rgba(73,129,242,255)") << "read again";

    // Kept from now on: restyling needs no resource.
    testsupport::AppResourcesGone gone;
    button.SetThemeColor(kGreenSeries);
    button.UpdateUI();
    EXPECT_EQ(Value(button, kAdaptiveButtonType, "background-color"), "rgba(92,212,1,255)");
    EXPECT_EQ(LogLines(c.line, 'E'), before + 1);
  }
}

TEST(AdaptiveBtnTest, LostReleaseDoesNotLeaveTheButtonDown) {
  AdaptiveBtn button;
  SetUpLikeTheMirrorPage(button, 162, 178);
  button.SetText(QStringLiteral("Start"));
  ShowStyled(button);
  QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_TRUE(button.isDown());
  // The mouse is not over the button (no enter event came): the watch
  // releases it.
  EXPECT_TRUE(testsupport::WaitFor([&] {
    QApplication::processEvents();
    return !button.isDown();
  }));
}

}  // namespace
