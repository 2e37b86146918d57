// Dragging by sent mouse events, the movable switch and the re-fit to the
// size hint (offscreen; placement and real drags run under Xvfb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "component/movable_widget.h"

namespace {

void Send(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

struct SentDragCase {
  const char* name;
  MovableWidget::AnchorDirection anchor;
  Qt::MouseButton button;
  bool movable;
  QPoint moved_by;  // expected displacement for a pointer moved by (100, 50)
};

TEST(MovableWidgetTest, SentDrags) {
  const SentDragCase cases[] = {
      {"centre, left button", MovableWidget::kCenter, Qt::LeftButton, true, {100, 50}},
      {"centre, right button", MovableWidget::kCenter, Qt::RightButton, true, {0, 0}},
      {"centre, not movable", MovableWidget::kCenter, Qt::LeftButton, false, {0, 0}},
      {"top, not movable", MovableWidget::kTop, Qt::LeftButton, false, {0, 0}},
      // Edge anchors check neither the button nor the dragging flag.
      {"top, right button", MovableWidget::kTop, Qt::RightButton, true, {100, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MovableWidget w;
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.resize(200, 100);
    w.SetAnchorPos(c.anchor, MovableWidget::kDefaultPos);
    w.SetMovable(c.movable);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint start = w.pos();
    Send(&w, QEvent::MouseButtonPress, {10, 10}, c.button, c.button);
    Send(&w, QEvent::MouseMove, {110, 60}, Qt::NoButton, c.button);
    EXPECT_EQ(w.pos(), start + c.moved_by);
    const QPoint after_move = w.pos();
    Send(&w, QEvent::MouseButtonRelease, {110, 60}, c.button, Qt::NoButton);
    EXPECT_EQ(w.pos(), after_move);
  }
}

TEST(MovableWidgetTest, CentreDragNeedsAPressFirst) {
  MovableWidget w;
  w.setWindowFlags(Qt::FramelessWindowHint);
  w.resize(200, 100);
  w.SetAnchorPos(MovableWidget::kCenter, MovableWidget::kDefaultPos);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QPoint start = w.pos();
  Send(&w, QEvent::MouseMove, {110, 60}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(w.pos(), start);
  Send(&w, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  Send(&w, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
  Send(&w, QEvent::MouseMove, {110, 60}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(w.pos(), start) << "released: no longer dragging";
}

TEST(MovableWidgetTest, AutoAdjustRefitsAtTheNextPaint) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "auto-adjust on" : "auto-adjust off");
    MovableWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* label = new QLabel(QStringLiteral("Short"), &w);
    // Only the size hint grows with the text, not the layout's minimum.
    label->setMinimumSize(1, 1);
    layout->addWidget(label);
    w.adjustSize();
    w.SetAutoAdjustSize(on);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QSize before = w.size();
    label->setText(QStringLiteral("A much longer text that needs a wider window than before"));
    ASSERT_NE(w.sizeHint(), before);
    w.repaint();
    if (on) {
      EXPECT_EQ(w.size(), w.sizeHint());
    } else {
      QTest::qWait(0);
      EXPECT_EQ(w.size(), before);
    }
  }
}

}  // namespace
