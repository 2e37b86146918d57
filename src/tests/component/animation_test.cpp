// The fade of a widget and the downward tooltip bubble that fades in at
// every show.
#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "component/fade_animation.h"
#include "component/tooltips/downward_tooltip_border.h"
#include "testsupport/widget_support.h"
#include "utils/app_utils.h"

namespace {

qreal Opacity(QWidget* w) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
  return effect ? effect->opacity() : -1.0;
}

// A child widget at (0, 50) of a parent that is never shown.
class FadeTest : public ::testing::Test {
 protected:
  FadeTest() : child_(new QWidget(&parent_)) {
    parent_.resize(200, 200);
    child_->setGeometry(0, 50, 40, 20);
  }
  QWidget parent_;
  QWidget* child_;
};

struct FadeCase {
  const char* name;
  bool fade_in;
  bool zero_offset;
  qreal opacity_before;
  qreal opacity_after;
  int y_after;
};

TEST_F(FadeTest, FadesAndSlides) {
  const FadeCase cases[] = {
      {"fade in", true, false, 0.0, 0.99, 60},
      {"fade out", false, false, 0.99, 0.0, 40},
      {"fade in without slide", true, true, 0.0, 0.99, 50},
      {"fade out without slide", false, true, 0.99, 0.0, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    child_->move(0, 50);
    FadeAnimation fade(child_, c.fade_in, nullptr);
    EXPECT_DOUBLE_EQ(Opacity(child_), c.opacity_before);
    if (c.zero_offset) fade.SetYOffset(0);
    QSignalSpy finished(&fade, &FadeAnimation::finished);
    fade.Start();
    ASSERT_TRUE(finished.wait(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_NEAR(Opacity(child_), c.opacity_after, 1e-9);
    EXPECT_EQ(child_->pos(), QPoint(0, c.y_after));
  }
}

TEST_F(FadeTest, StopPutsTheWidgetAtTheSlideEnd) {
  FadeAnimation fade(child_, true, nullptr);
  QSignalSpy finished(&fade, &FadeAnimation::finished);
  fade.Start();
  fade.Stop();
  EXPECT_EQ(child_->pos(), QPoint(0, 60));
  // Stopped for good: nothing moves it further.
  QTest::qWait(0);
  EXPECT_EQ(child_->pos(), QPoint(0, 60));
  EXPECT_EQ(finished.count(), 0);
}

TEST_F(FadeTest, RestartWhileRunningSlidesFromTheCurrentPosition) {
  FadeAnimation fade(child_, true, nullptr);
  QSignalSpy finished(&fade, &FadeAnimation::finished);
  fade.Start();
  fade.Start();
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(child_->pos(), QPoint(0, 60));
}

// The fade's opacity animation; it never starts without an opacity effect
// to drive (Qt would warn of an animation without target or property).
QPropertyAnimation* OpacityAnimation(FadeAnimation& fade) {
  for (auto* a : fade.findChildren<QPropertyAnimation*>()) {
    if (a->propertyName() == "opacity") return a;
  }
  return nullptr;
}

TEST_F(FadeTest, ReplacedEffectStillSlidesAndIsLeftAlone) {
  FadeAnimation fade(child_, true, nullptr);
  auto* shadow = new QGraphicsDropShadowEffect;
  shadow->setColor(QColor("#80102030"));
  shadow->setBlurRadius(7);
  child_->setGraphicsEffect(shadow);
  QSignalSpy finished(&fade, &FadeAnimation::finished);
  fade.Start();
  ASSERT_NE(OpacityAnimation(fade), nullptr);
  EXPECT_EQ(OpacityAnimation(fade)->state(), QAbstractAnimation::Stopped);
  ASSERT_TRUE(finished.wait(10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(child_->pos(), QPoint(0, 60));
  ASSERT_EQ(child_->graphicsEffect(), shadow);
  EXPECT_EQ(shadow->color(), QColor("#80102030"));
  EXPECT_EQ(shadow->blurRadius(), 7);
}

// As the file-offer banner hides: its effect taken off, then faded out.
TEST_F(FadeTest, RemovedEffectStillSlides) {
  FadeAnimation fade(child_, false, nullptr);
  child_->setGraphicsEffect(nullptr);
  QSignalSpy finished(&fade, &FadeAnimation::finished);
  fade.Start();
  ASSERT_NE(OpacityAnimation(fade), nullptr);
  EXPECT_EQ(OpacityAnimation(fade)->state(), QAbstractAnimation::Stopped);
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(child_->pos(), QPoint(0, 40));
  EXPECT_EQ(child_->graphicsEffect(), nullptr);
}

TEST(DownwardTooltipBorderTest, FormFlagsAndShadow) {
  QWidget parent;
  auto* tip = new DownwardTooltipBorder(&parent);
  EXPECT_EQ(tip->objectName(), "Downward");
  EXPECT_EQ(tip->windowFlags(), Qt::WindowFlags(Qt::NoDropShadowWindowHint));
  EXPECT_FALSE(tip->isWindow());
  EXPECT_EQ(tip->parentWidget(), &parent);

  auto* background = tip->findChild<QWidget*>(QStringLiteral("background"));
  ASSERT_NE(background, nullptr);
  auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(background->graphicsEffect());
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->blurRadius(), 6);
  EXPECT_EQ(shadow->offset(), QPointF(0, 3));
  EXPECT_EQ(shadow->color(), QColor("#30444444"));
  EXPECT_NE(qobject_cast<QGraphicsOpacityEffect*>(tip->graphicsEffect()), nullptr);

  auto* label = new QLabel(QStringLiteral("Mirror"));
  tip->AddContent(label);
  auto* content = tip->findChild<QVBoxLayout*>(QStringLiteral("content_layout"));
  ASSERT_NE(content, nullptr);
  EXPECT_GE(content->indexOf(label), 0);
  EXPECT_EQ(label->parentWidget(), background);
}

TEST(DownwardTooltipBorderTest, FadesInAtEveryShow) {
  QWidget parent;
  parent.resize(300, 300);
  auto* tip = new DownwardTooltipBorder(&parent);
  tip->AddContent(new QLabel(QStringLiteral("Mirror")));
  tip->setGeometry(40, 30, 160, 120);
  tip->hide();
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  auto* fade = tip->findChild<FadeAnimation*>();
  ASSERT_NE(fade, nullptr);
  QSignalSpy finished(fade, &FadeAnimation::finished);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    tip->show();
    EXPECT_DOUBLE_EQ(Opacity(tip), 0.0);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_NEAR(Opacity(tip), 0.99, 1e-9);
    EXPECT_EQ(tip->pos(), QPoint(40, 30)) << "the bubble fades without moving";
    if (round == 1) testsupport::SaveScreenshot(&parent, QStringLiteral("widgets"), QStringLiteral("tooltip_bubble"));
    tip->hide();
  }
}

TEST(DownwardTooltipBorderTest, LineCoversTheBorderUnderTheArrow) {
  DownwardTooltipBorder tip;
  tip.AddContent(new QLabel(QStringLiteral("Mirror")));
  tip.resize(160, 120);
  tip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
  auto* background = tip.findChild<QWidget*>(QStringLiteral("background"));
  auto* arrow = tip.findChild<QLabel*>(QStringLiteral("arrow"));
  ASSERT_NE(background, nullptr);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->size(), QSize(30, 13));
  const QImage image = background->grab().toImage();
  const int x = arrow->geometry().center().x() - background->x();
  ASSERT_GE(x, 0);
  ASSERT_LT(x, image.width());
  EXPECT_EQ(image.pixelColor(x, 0), QColor(255, 255, 255, 255))
      << Conver::GetRGBAString(image.pixelColor(x, 0)).toStdString();
}

}  // namespace
