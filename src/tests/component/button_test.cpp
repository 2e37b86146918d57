// The colour series and the push buttons: styles filled from the templates,
// the shadow and its animations, the guard against repeated presses, the
// release watch and the image button's labels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QResource>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "component/button/border_push_button.h"
#include "component/button/color_series.h"
#include "component/button/custom_push_button.h"
#include "component/button/image_push_button.h"
#include "component/shadow_animation.h"
#include "testsupport/log_file.h"
#include "testsupport/widget_support.h"
#include "utils/app_utils.h"

namespace {

using testsupport::StyleValue;

const QString kButton = QStringLiteral("QPushButton");
const QString kHover = QStringLiteral("QPushButton:hover");
const QString kPressed = QStringLiteral("QPushButton:pressed");
const QString kDisabled = QStringLiteral("QPushButton:disabled");

QString ButtonStyleValue(const QWidget& w, const QString& selector, const char* property) {
  return StyleValue(w.styleSheet(), selector, QString::fromLatin1(property));
}

ColorSeries Series(const char* normal, const char* hover, const char* pressed, const char* disabled,
                   const char* shadow) {
  return ColorSeries{QColor(normal), QColor(hover), QColor(pressed), QColor(disabled), QColor(shadow)};
}

QFont PixelFont(int pixels) {
  QFont font;
  font.setPixelSize(pixels);
  return font;
}

// Both buttons share sizes, radius, font size and the fresh state.
template <typename Button>
class PushButtonTest : public ::testing::Test {};
using ButtonTypes = ::testing::Types<CustomPushButton, BorderPushButton>;
TYPED_TEST_SUITE(PushButtonTest, ButtonTypes);

TYPED_TEST(PushButtonTest, FreshButtonHasNoStyleAndNoFocus) {
  TypeParam button;
  EXPECT_TRUE(button.styleSheet().isEmpty());
  EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(button.testAttribute(Qt::WA_LayoutUsesWidgetRect));
}

TYPED_TEST(PushButtonTest, SizeAndRoundRadius) {
  TypeParam button;
  button.SetColor(kBlueSeries);
  EXPECT_EQ(ButtonStyleValue(button, kButton, "min-width"), "28px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "max-height"), "28px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "border-radius"), "8px");

  button.SetSize(QSize(180, 36), QSize(400, 36));
  EXPECT_EQ(ButtonStyleValue(button, kButton, "min-width"), "180px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "min-height"), "36px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "max-width"), "400px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "max-height"), "36px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "border-radius"), "8px");

  button.SetRoundRadius(true);
  EXPECT_EQ(ButtonStyleValue(button, kButton, "border-radius"), "8px") << "SetRoundRadius does not restyle";
  button.UpdateStyle();
  EXPECT_EQ(ButtonStyleValue(button, kButton, "border-radius"), "18px");
}

TYPED_TEST(PushButtonTest, FontSizeComesFromThePixelSizeOnly) {
  TypeParam button;
  QFont points;
  points.setPointSize(20);
  button.SetText(QStringLiteral("OK"), points, Qt::white);
  EXPECT_EQ(ButtonStyleValue(button, kButton, "font-size"), "10px");
  EXPECT_EQ(button.text(), "OK");
  button.SetText(QStringLiteral("OK"), PixelFont(14), Qt::white);
  EXPECT_EQ(ButtonStyleValue(button, kButton, "font-size"), "14px");
}

TYPED_TEST(PushButtonTest, ShowClearsTheHoverState) {
  TypeParam button;
  button.setAttribute(Qt::WA_UnderMouse, true);
  button.show();
  EXPECT_FALSE(button.testAttribute(Qt::WA_UnderMouse));
}

TEST(CustomPushButtonTest, FreshButtonHasATransparentWideShadow) {
  CustomPushButton button;
  auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(button.graphicsEffect());
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->color().alpha(), 0);
  EXPECT_EQ(shadow->blurRadius(), 60);
  EXPECT_EQ(shadow->offset(), QPointF(0, 2));
}

TEST(CustomPushButtonTest, BlueSeriesStyle) {
  CustomPushButton button;
  button.SetColor(kBlueSeries);
  EXPECT_EQ(ButtonStyleValue(button, kButton, "min-width"), "28px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "min-height"), "28px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "max-width"), "28px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "max-height"), "28px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "border-radius"), "8px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "background-color"), "rgba(73,129,242,255)");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "border-image"), "url(\"\")");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "font-size"), "10px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "padding-left"), "1px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "padding-right"), "1px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "color"), "rgba(255,255,255,255)");
  EXPECT_EQ(ButtonStyleValue(button, kHover, "background-color"), "rgba(73,129,242,178)");
  EXPECT_EQ(ButtonStyleValue(button, kPressed, "background-color"), "rgba(73,129,242,178)");
  EXPECT_EQ(ButtonStyleValue(button, kDisabled, "background-color"), "rgba(0,0,0,63)");
  auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(button.graphicsEffect());
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->color().alpha(), 0);
}

TEST(CustomPushButtonTest, BackgroundImageIsTheDecodedPath) {
  CustomPushButton button;
  button.SetBgImage(QUrl(QStringLiteral("qrc:/image/a%20b.png")));
  EXPECT_EQ(ButtonStyleValue(button, kButton, "border-image"), "url(\"/image/a b.png\")");
}

TEST(CustomPushButtonTest, PaddingIsAppliedOnBothSides) {
  CustomPushButton button;
  button.SetPadding(12);
  EXPECT_EQ(ButtonStyleValue(button, kButton, "padding-left"), "12px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "padding-right"), "12px");
}

// Every colour lands in its own rule: the second pass of QString::arg must
// see the two-digit markers intact.
TEST(PushButtonColoursTest, DistinctColoursLandInTheirOwnRules) {
  const ColorSeries series = Series("#FF010203", "#FF040506", "#FF070809", "#FF0A0B0C", "#FF111213");
  const QColor text("#FF0D0E0F");

  CustomPushButton filled;
  filled.SetColor(series);
  filled.SetText(QStringLiteral("Go"), QFont(), text);
  EXPECT_EQ(ButtonStyleValue(filled, kButton, "background-color"), "rgba(1,2,3,255)");
  EXPECT_EQ(ButtonStyleValue(filled, kHover, "background-color"), "rgba(4,5,6,255)");
  EXPECT_EQ(ButtonStyleValue(filled, kPressed, "background-color"), "rgba(7,8,9,255)");
  EXPECT_EQ(ButtonStyleValue(filled, kDisabled, "background-color"), "rgba(10,11,12,255)");
  EXPECT_EQ(ButtonStyleValue(filled, kButton, "color"), "rgba(13,14,15,255)");

  BorderPushButton outlined;
  outlined.SetColor(series);
  outlined.SetText(QStringLiteral("Go"), QFont(), text);
  EXPECT_EQ(ButtonStyleValue(outlined, kButton, "border"), "1px solid rgba(1,2,3,255)");
  EXPECT_EQ(ButtonStyleValue(outlined, kButton, "color"), "rgba(13,14,15,255)");
  EXPECT_EQ(ButtonStyleValue(outlined, kHover, "background-color"), "rgba(4,5,6,255)");
  EXPECT_EQ(ButtonStyleValue(outlined, kPressed, "border"), "1px solid rgba(7,8,9,255)");
  EXPECT_EQ(ButtonStyleValue(outlined, kPressed, "color"), "rgba(7,8,9,255)");
  EXPECT_EQ(ButtonStyleValue(outlined, kDisabled, "border"), "1px solid rgba(10,11,12,255)");
  EXPECT_EQ(ButtonStyleValue(outlined, kDisabled, "color"), "rgba(10,11,12,255)");
}

TEST(BorderPushButtonTest, OutlineFillsOnHover) {
  BorderPushButton button;
  button.SetColor(kBlueSeries);
  EXPECT_EQ(ButtonStyleValue(button, kButton, "border"), "1px solid rgba(73,129,242,255)");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "background-color"), "transparent");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "color"), "rgba(0,0,0,255)");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "padding-left"), "0px");
  EXPECT_EQ(ButtonStyleValue(button, kButton, "font-size"), "10px");
  EXPECT_EQ(ButtonStyleValue(button, kHover, "background-color"), "rgba(73,129,242,178)");
  EXPECT_EQ(ButtonStyleValue(button, kHover, "color"), "white");
  EXPECT_EQ(ButtonStyleValue(button, kHover, "border"), "0px");
  EXPECT_EQ(ButtonStyleValue(button, kPressed, "border"), "1px solid rgba(73,129,242,178)");
  EXPECT_EQ(ButtonStyleValue(button, kPressed, "color"), "rgba(73,129,242,178)");
  EXPECT_EQ(ButtonStyleValue(button, kPressed, "background-color"), "transparent");
  EXPECT_EQ(ButtonStyleValue(button, kDisabled, "border"), "1px solid rgba(0,0,0,63)");
  EXPECT_EQ(ButtonStyleValue(button, kDisabled, "color"), "rgba(0,0,0,63)");
}

struct NamedSeriesCase {
  const char* name;
  const ColorSeries* series;
  const char* normal;
  const char* hover;
  const char* pressed;
  const char* disabled;
};

const NamedSeriesCase kNamedSeries[] = {
    {"blue", &kBlueSeries, "rgba(73,129,242,255)", "rgba(73,129,242,178)", "rgba(73,129,242,178)", "rgba(0,0,0,63)"},
    {"red", &kRedSeries, "rgba(239,15,107,255)", "rgba(229,15,107,229)", "rgba(239,15,107,127)", "rgba(0,0,0,63)"},
    {"green", &kGreenSeries, "rgba(92,212,1,255)", "rgba(92,212,1,229)", "rgba(92,212,1,127)", "rgba(0,0,0,63)"},
    {"orange", &kOrangeSeries, "rgba(247,129,0,255)", "rgba(247,129,0,229)", "rgba(247,129,0,127)", "rgba(0,0,0,63)"},
    {"gray", &kGraySeries, "rgba(0,0,0,32)", "rgba(0,0,0,32)", "rgba(0,0,0,32)", "rgba(0,0,0,32)"},
    {"transparent", &kTransparentSeries, "rgba(0,0,0,0)", "rgba(0,0,0,0)", "rgba(0,0,0,0)", "rgba(0,0,0,0)"},
};

TEST(PushButtonColoursTest, NamedSeries) {
  for (const auto& c : kNamedSeries) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Conver::GetRGBAString(c.series->normal), c.normal);
    EXPECT_EQ(Conver::GetRGBAString(c.series->hover), c.hover);
    EXPECT_EQ(Conver::GetRGBAString(c.series->pressed), c.pressed);
    EXPECT_EQ(Conver::GetRGBAString(c.series->disabled), c.disabled);
    EXPECT_EQ(Conver::GetRGBAString(c.series->shadow), "rgba(0,0,0,0)");

    CustomPushButton filled;
    filled.SetSize(QSize(120, 36), QSize(120, 36));
    filled.SetText(QStringLiteral("Button"), PixelFont(14), Qt::white);
    filled.SetColor(*c.series);
    EXPECT_EQ(ButtonStyleValue(filled, kButton, "background-color"), c.normal);
    EXPECT_EQ(ButtonStyleValue(filled, kHover, "background-color"), c.hover);
    EXPECT_EQ(ButtonStyleValue(filled, kPressed, "background-color"), c.pressed);
    EXPECT_EQ(ButtonStyleValue(filled, kDisabled, "background-color"), c.disabled);

    BorderPushButton outlined;
    outlined.SetSize(QSize(120, 36), QSize(120, 36));
    outlined.SetText(QStringLiteral("Button"), PixelFont(14), Qt::black);
    outlined.SetColor(*c.series);
    EXPECT_EQ(ButtonStyleValue(outlined, kButton, "border"), QStringLiteral("1px solid ") + c.normal);
    EXPECT_EQ(ButtonStyleValue(outlined, kHover, "background-color"), c.hover);
    EXPECT_EQ(ButtonStyleValue(outlined, kDisabled, "color"), c.disabled);

    // Pictures only: nothing below is checked.
    for (bool round : {false, true}) {
      for (bool enabled : {true, false}) {
        const QString suffix =
            QString::fromLatin1(c.name) + (round ? "_round" : "_square") + (enabled ? "_normal" : "_disabled");
        filled.SetRoundRadius(round);
        filled.UpdateStyle();
        filled.setEnabled(enabled);
        testsupport::SaveScreenshot(&filled, QStringLiteral("widgets"), QStringLiteral("custom_") + suffix);
        outlined.SetRoundRadius(round);
        outlined.UpdateStyle();
        outlined.setEnabled(enabled);
        testsupport::SaveScreenshot(&outlined, QStringLiteral("widgets"), QStringLiteral("border_") + suffix);
      }
    }
  }
}

TEST(CustomPushButtonTest, ShadowAnimationFollowsTheSeriesAndStaysIdle) {
  CustomPushButton button;
  button.SetColor(Series("#FF4981F2", "#B24981F2", "#B24981F2", "#3F000000", "#80102030"));
  auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(button.graphicsEffect());
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(Conver::GetRGBAString(shadow->color()), "rgba(16,32,48,128)");

  auto* animation = button.findChild<ShadowAnimation*>();
  ASSERT_NE(animation, nullptr);
  const auto animations = animation->findChildren<QPropertyAnimation*>();
  ASSERT_EQ(animations.size(), 3);
  int seen = 0;
  for (QPropertyAnimation* a : animations) {
    SCOPED_TRACE(a->propertyName().toStdString());
    EXPECT_EQ(a->targetObject(), shadow);
    EXPECT_EQ(a->state(), QAbstractAnimation::Stopped);
    if (a->propertyName() == "color") {
      ++seen;
      EXPECT_EQ(a->startValue().value<QColor>(), QColor("#80102030"));
      EXPECT_EQ(QColor(a->endValue().toString()), QColor("#00102030"));
      EXPECT_EQ(a->duration(), 200);
    } else if (a->propertyName() == "blurRadius") {
      ++seen;
      EXPECT_EQ(a->startValue().toDouble(), 60);
      EXPECT_EQ(a->endValue().toDouble(), 20);
      EXPECT_EQ(a->duration(), 60);
    } else if (a->propertyName() == "yOffset") {
      ++seen;
      EXPECT_EQ(a->startValue().toDouble(), 2);
      EXPECT_EQ(a->endValue().toDouble(), 0);
      EXPECT_EQ(a->duration(), 200);
    }
  }
  EXPECT_EQ(seen, 3);
}

size_t ErrorLines(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) n += line.find("[E]") != std::string::npos;
  return n;
}

struct TemplateFailureCase {
  const char* name;
  bool empty_replacement;  // else: no template at all
  const char* message;
};

TEST(PushButtonTemplateTest, MissingOrEmptyTemplateKeepsThePreviousStyle) {
  const TemplateFailureCase cases[] = {
      {"unregistered", false, "open file {} error"},
      {"empty", true, "file {} read error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CustomPushButton filled;
    filled.SetColor(kBlueSeries);
    BorderPushButton outlined;
    outlined.SetColor(kBlueSeries);
    const QString filled_style = filled.styleSheet();
    const QString outlined_style = outlined.styleSheet();
    ASSERT_FALSE(filled_style.isEmpty());
    ASSERT_FALSE(outlined_style.isEmpty());

    const std::string filled_line =
        QString::fromLatin1(c.message).replace("{}", ":/qss/custom_push_button.qss").toStdString();
    const std::string outlined_line =
        QString::fromLatin1(c.message).replace("{}", ":/qss/border_push_button.qss").toStdString();
    const size_t filled_before = ErrorLines(filled_line);
    const size_t outlined_before = ErrorLines(outlined_line);
    {
      testsupport::AppResourcesGone gone(c.empty_replacement ? QStringLiteral(KV_EMPTY_TEMPLATES_RCC) : QString());
      if (c.empty_replacement) {
        ASSERT_TRUE(gone.registered());
      }
      filled.SetColor(kRedSeries);
      outlined.SetColor(kRedSeries);
    }
    EXPECT_EQ(filled.styleSheet(), filled_style);
    EXPECT_EQ(outlined.styleSheet(), outlined_style);
    EXPECT_EQ(ErrorLines(filled_line), filled_before + 1);
    EXPECT_EQ(ErrorLines(outlined_line), outlined_before + 1);

    // Back with the resource, the buttons restyle again.
    filled.SetColor(kRedSeries);
    EXPECT_EQ(ButtonStyleValue(filled, kButton, "background-color"), "rgba(239,15,107,255)");
  }
}

void Press(QWidget* w) { QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
void Release(QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
void Click(QWidget* w) {
  Press(w);
  Release(w);
}

QTimer* TimerWith(QObject* owner, int interval, bool single_shot) {
  for (QTimer* t : owner->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (t->interval() == interval && t->isSingleShot() == single_shot) return t;
  }
  return nullptr;
}

class AntiShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    button_.SetSize(QSize(80, 30), QSize(80, 30));
    button_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button_));
  }
  CustomPushButton button_;
};

TEST_F(AntiShakeTest, PressesWithinTheIntervalAreDropped) {
  button_.SetAntiShake(true, 500);
  QSignalSpy clicked(&button_, &QPushButton::clicked);
  Click(&button_);
  Click(&button_);
  EXPECT_EQ(clicked.count(), 1);

  // A double click inside the interval is swallowed as well.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), button_.mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&button_, &dbl);
  Release(&button_);
  EXPECT_EQ(clicked.count(), 1);

  // After the interval a press is handled.
  QTimer* guard = TimerWith(&button_, 500, true);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !guard->isActive(); }, 10000));
  Click(&button_);
  EXPECT_EQ(clicked.count(), 2);
}

TEST_F(AntiShakeTest, DisabledGuardLetsEveryPressPass) {
  button_.SetAntiShake(false, 500);
  QSignalSpy clicked(&button_, &QPushButton::clicked);
  Click(&button_);
  Click(&button_);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), button_.mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&button_, &dbl);
  Release(&button_);
  EXPECT_EQ(clicked.count(), 3);
}

TEST_F(AntiShakeTest, LostReleaseIsUndoneOnceTheMouseHasLeft) {
  QTimer* watch = TimerWith(&button_, 300, false);
  ASSERT_NE(watch, nullptr);
  QSignalSpy ticks(watch, &QTimer::timeout);
  Press(&button_);
  button_.setAttribute(Qt::WA_UnderMouse, true);
  ASSERT_TRUE(button_.isDown());
  // Two ticks with the mouse over the button: it stays down.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, 10000));
  EXPECT_TRUE(button_.isDown());
  EXPECT_TRUE(watch->isActive());

  button_.setAttribute(Qt::WA_UnderMouse, false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !button_.isDown(); }, 10000));
  EXPECT_FALSE(watch->isActive());
}

TEST(ImagePushButtonTest, LayoutAndTextLabel) {
  ImagePushButton button;
  auto* layout = qobject_cast<QHBoxLayout*>(button.layout());
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->count(), 4);
  EXPECT_NE(layout->itemAt(0)->spacerItem(), nullptr);
  auto* image = qobject_cast<QLabel*>(layout->itemAt(1)->widget());
  auto* text = qobject_cast<QLabel*>(layout->itemAt(2)->widget());
  ASSERT_NE(image, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(layout->itemAt(3)->spacerItem(), nullptr);
  EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(layout->spacing(), 0);
  EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);

  button.SetColor(kBlueSeries);
  const QString style = button.styleSheet();
  const QColor colour("#FF123456");
  button.SetText(QStringLiteral("Mirror"), PixelFont(14), colour);
  EXPECT_EQ(text->text(), "Mirror");
  EXPECT_EQ(text->font().pixelSize(), 14);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    EXPECT_EQ(text->palette().brush(group, text->foregroundRole()).color(), colour) << group;
  }
  EXPECT_TRUE(button.text().isEmpty());
  EXPECT_EQ(button.styleSheet(), style);

  QFont points;
  points.setPointSize(12);
  button.SetText(QStringLiteral("Mirror"), points, colour);
  EXPECT_EQ(text->font().pointSize(), 12);
  EXPECT_TRUE(image->text().isEmpty());
  EXPECT_TRUE(image->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(image->movie(), nullptr);
}

}  // namespace
