// The mini-mode bar's expand button on an X server of 1440 x 900 whose
// desktop leaves a 25-pixel menu bar: its window, hover and zoom, clicks and
// drags, showing and hiding, and hover seen through the pointer tracking
// while another window is active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "min_mode/expend_toolsbar_button/expend_toolsbar_button.h"
#include "testsupport/log_file.h"
#include "testsupport/widget_support.h"
#include "x11rig/test_client.h"

namespace {

constexpr int kWait = 10000;
const QRect kNormal(687, 32, 67, 16);  // top 32, centred on 1440
const QRect kEnlarged(670, 32, 101, 24);

QPropertyAnimation* Animation(ExpendToolsbarButton& b, const char* property) {
  for (auto* a : b.findChildren<QPropertyAnimation*>()) {
    if (a->propertyName() == property) return a;
  }
  return nullptr;
}

bool Breathing(ExpendToolsbarButton& b) {
  auto* a = Animation(b, "windowOpacity");
  return a && a->state() == QAbstractAnimation::Running;
}

// The fades animate the opacity effect and the position.
bool Fading(ExpendToolsbarButton& b) {
  for (auto* a : b.findChildren<QPropertyAnimation*>()) {
    if ((a->propertyName() == "opacity" || a->propertyName() == "pos") && a->state() == QAbstractAnimation::Running)
      return true;
  }
  return false;
}

QImage IconImage(ExpendToolsbarButton& b) {
  auto* icon = b.findChild<QLabel*>(QStringLiteral("icon"));
  return icon && !icon->pixmap(Qt::ReturnByValue).isNull() ? icon->pixmap(Qt::ReturnByValue).toImage() : QImage();
}

QImage Picture(const char* path) { return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32_Premultiplied); }

bool HasIcon(ExpendToolsbarButton& b, const char* path, QSize size) {
  auto* icon = b.findChild<QLabel*>(QStringLiteral("icon"));
  return icon && IconImage(b).convertToFormat(QImage::Format_ARGB32_Premultiplied) == Picture(path) &&
         icon->minimumSize() == size && icon->maximumSize() == size;
}

void SendCrossing(QWidget& w, QEvent::Type type) {
  QEvent event(type);
  QApplication::sendEvent(&w, &event);
}

// A button shown through its own show animation, settled and breathing.
void ShowSettled(ExpendToolsbarButton& b) {
  b.StartShowAni(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&b, kWait));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Fading(b); }, kWait));
  // The show fade slid it 10 px down from where the hide had left it.
  b.SetAnchorPos(MovableWidget::kTop, MovableWidget::kDefaultPos);
  ASSERT_EQ(b.geometry(), kNormal);
}

TEST(ExpendToolsbarButtonTest, WindowFormAndPictures) {
  ExpendToolsbarButton b;
  EXPECT_EQ(b.objectName(), "ExpendToolsbarButton");
  EXPECT_EQ(b.minimumSize(), QSize(67, 16));
  EXPECT_TRUE(b.windowTitle().isEmpty());
  const Qt::WindowFlags flags = b.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  for (Qt::WindowType f : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::BypassWindowManagerHint,
                           Qt::NoDropShadowWindowHint}) {
    EXPECT_TRUE(flags & f) << f;
  }
  EXPECT_TRUE(b.testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_EQ(b.focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(b.geometry(), kNormal);
  EXPECT_FALSE(b.isVisible());
  EXPECT_FALSE(Breathing(b));
  EXPECT_EQ(testsupport::StyleValue(b.styleSheet(), "QWidget#widget", "background-color"), "#3E7CFA");
  EXPECT_EQ(testsupport::StyleValue(b.styleSheet(), "QWidget#widget", "border"), "1px solid white");
  EXPECT_EQ(testsupport::StyleValue(b.styleSheet(), "QWidget#ExpendToolsbarButton", "border-radius"), "8px");
  EXPECT_TRUE(HasIcon(b, ":/image/tool_bar_nor@2x.png", {15, 1}));
  testsupport::LoadDistinctPictures({":/image/tool_bar_nor@2x.png", ":/image/tool_bar_hover@2x.png"});

  ShowSettled(b);
  EXPECT_TRUE(Breathing(b));
  testsupport::SaveScreenshot(&b, "min_mode", "expand_button_normal");
  SendCrossing(b, QEvent::Enter);
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.geometry() == kEnlarged; }, kWait));
  EXPECT_TRUE(HasIcon(b, ":/image/tool_bar_hover@2x.png", {16, 4}));
  testsupport::SaveScreenshot(&b, "min_mode", "expand_button_enlarged");
}

TEST(ExpendToolsbarButtonTest, HoverZoomsAndStopsBreathing) {
  ExpendToolsbarButton b;
  ShowSettled(b);
  std::vector<QPropertyAnimation*> zooms;
  for (auto* a : b.findChildren<QPropertyAnimation*>()) {
    if (a->propertyName() == "geometry") zooms.push_back(a);
  }
  ASSERT_EQ(zooms.size(), 2u);
  QPropertyAnimation* zoom_in = zooms[0];
  QPropertyAnimation* zoom_out = zooms[1];
  EXPECT_EQ(zoom_in->duration(), 100);
  EXPECT_EQ(zoom_out->duration(), 100);

  SendCrossing(b, QEvent::Enter);
  EXPECT_FALSE(Breathing(b));
  // The X server keeps the opacity in 8 bits.
  EXPECT_NEAR(b.windowOpacity(), 0.99, 0.005);
  ASSERT_EQ(zoom_in->state(), QAbstractAnimation::Running);
  EXPECT_EQ(zoom_in->endValue().toRect(), kEnlarged);
  // Half-way through the zoom-in, zooming out does nothing.
  zoom_in->setCurrentTime(50);
  ASSERT_NE(b.size(), kNormal.size());
  ASSERT_NE(b.size(), kEnlarged.size());
  b.StartZoomOutAni();
  EXPECT_NE(zoom_out->state(), QAbstractAnimation::Running);
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.geometry() == kEnlarged; }, kWait));
  EXPECT_NE(zoom_out->state(), QAbstractAnimation::Running);

  SendCrossing(b, QEvent::Leave);
  EXPECT_TRUE(Breathing(b));
  EXPECT_TRUE(HasIcon(b, ":/image/tool_bar_nor@2x.png", {15, 1}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.geometry() == kNormal; }, kWait));
  auto* breath = Animation(b, "windowOpacity");
  EXPECT_EQ(breath->duration(), 4000);
  EXPECT_EQ(breath->loopCount(), -1);
  EXPECT_DOUBLE_EQ(breath->keyValueAt(0.0).toDouble(), 0.99);
  EXPECT_DOUBLE_EQ(breath->keyValueAt(0.5).toDouble(), 0.2);
  EXPECT_DOUBLE_EQ(breath->keyValueAt(1.0).toDouble(), 0.99);
}

struct ReleaseCase {
  const char* name;
  QPoint offset;
  bool under_mouse;
  bool click;
};

TEST(ExpendToolsbarButtonTest, ReleaseClicksDragsOrZoomsOut) {
  const ReleaseCase cases[] = {
      {"9, 9: a click", {9, 9}, true, true},
      {"-9, -9: a click", {-9, -9}, true, true},
      {"10, 0: a drag", {10, 0}, true, false},
      {"0, 10: a drag", {0, 10}, true, false},
      {"outside: zoom out", {2, 2}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpendToolsbarButton b;
    ShowSettled(b);
    SendCrossing(b, QEvent::Enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.geometry() == kEnlarged; }, kWait));
    QSignalSpy clicked(&b, &ExpendToolsbarButton::clicked);
    const QPoint press(40, 12);
    QTest::mousePress(&b, Qt::LeftButton, {}, press);
    b.setAttribute(Qt::WA_UnderMouse, c.under_mouse);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, press + c.offset);
    if (c.click) {
      EXPECT_TRUE(Fading(b));
      ASSERT_TRUE(clicked.wait(kWait));
      const QRect g = b.geometry();
      EXPECT_EQ(clicked.at(0).at(0).toPoint(), QPoint(g.x() + g.width() / 2, g.y()));
      EXPECT_EQ(g.y(), 22);  // slid 10 px up
      EXPECT_FALSE(b.isVisible());
      // The click left the button hidden: a forced hide fades nothing more.
      b.StartHidenAni(true);
      EXPECT_FALSE(Fading(b));
      QTest::qWait(0);
      EXPECT_EQ(clicked.count(), 1);
    } else {
      EXPECT_FALSE(Fading(b));
      EXPECT_TRUE(b.isVisible());
      if (c.under_mouse) {
        EXPECT_EQ(b.geometry(), kEnlarged);
      } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return b.geometry() == kNormal; }, kWait));
      }
      EXPECT_EQ(clicked.count(), 0);
    }
  }
}

TEST(ExpendToolsbarButtonTest, ShowAndHideFollowTheHiddenFlag) {
  ExpendToolsbarButton b;
  QSignalSpy clicked(&b, &ExpendToolsbarButton::clicked);
  // Hidden from the start: the first hide does nothing.
  b.StartHidenAni(false);
  b.StartHidenAni(true);
  EXPECT_FALSE(Fading(b));
  EXPECT_FALSE(b.isVisible());

  ShowSettled(b);
  EXPECT_TRUE(Breathing(b));
  b.StartHidenAni(true);
  EXPECT_TRUE(Fading(b));
  EXPECT_FALSE(Breathing(b));
  // A show without force waits for the fade; with force it interrupts it.
  b.StartShowAni(false);
  ASSERT_TRUE(b.isVisible());
  EXPECT_FALSE(Breathing(b));
  b.StartShowAni(true);
  EXPECT_TRUE(Breathing(b));
  EXPECT_TRUE(b.isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Fading(b); }, kWait));
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(b.graphicsEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->opacity(), 0.99, 1e-9);
  EXPECT_TRUE(b.isVisible());
  // The forced hide ends with one clicked, like a click.
  b.StartHidenAni(true);
  ASSERT_TRUE(clicked.wait(kWait));
  EXPECT_FALSE(b.isVisible());
  EXPECT_EQ(clicked.count(), 1);
}

TEST(ExpendToolsbarButtonTest, LogsANewScreenRectangleOnce) {
  ExpendToolsbarButton b;
  const std::string line = "screen resolution change to QRect(0, 0, 1600, 900)";
  const size_t before = testsupport::GrepOwnLog(line).size();
  b.OnScreenResolutionChanged(QRect(0, 0, 1600, 900));
  b.OnScreenResolutionChanged(QRect(0, 0, 1600, 900));
  EXPECT_EQ(testsupport::GrepOwnLog(line).size(), before + 1);
  const size_t any = testsupport::GrepOwnLog("screen resolution change to").size();
  // The primary screen's own rectangle is the one recorded at construction.
  ExpendToolsbarButton other;
  other.OnScreenResolutionChanged(QRect(0, 0, 1440, 900));
  EXPECT_EQ(testsupport::GrepOwnLog("screen resolution change to").size(), any);
}

// The X server's pointer moves while another program's window is active:
// the tracking zooms the button in and the leave poll zooms it out.
TEST(ExpendToolsbarButtonTest, PointerTrackedWhileInactive) {
  x11rig::TestClient client;
  ExpendToolsbarButton b;
  ShowSettled(b);
  const Window other = client.MakeWindow(x11rig::WindowSpec::Filled("other", 800, 500, 300, 200, 0x808080));
  client.SetActive(other);
  client.MovePointer(1000, 800);
  client.Sync();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !b.isActiveWindow(); }, kWait));
  auto* poll = b.findChild<QTimer*>();
  ASSERT_NE(poll, nullptr);

  client.MovePointer(kNormal.center().x(), kNormal.center().y());
  client.Sync();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.geometry() == kEnlarged && poll->isActive(); }, kWait));
  EXPECT_EQ(poll->interval(), 100);
  EXPECT_FALSE(Breathing(b));

  client.MovePointer(1000, 800);
  client.Sync();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.geometry() == kNormal; }, kWait));
  EXPECT_TRUE(Breathing(b));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !poll->isActive(); }, kWait));
}

}  // namespace
