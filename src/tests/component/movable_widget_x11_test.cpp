// Placement against the work area, drags and the wheel with real pointer
// events, on an X server of 1440 x 900 whose desktop leaves a 25-pixel menu bar.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "component/adjust_height_label.h"
#include "component/movable_widget.h"
#include "platform/pointer_events.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"

static auto* const kMovableXvfb = testsupport::SharedWorkAreaXvfb();

namespace {

QScreen* Screen() { return QGuiApplication::primaryScreen(); }

TEST(MovableWidgetX11Test, OneScreenWithTheWorkArea) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_EQ(QGuiApplication::screens().size(), 1);
  EXPECT_EQ(Screen()->geometry(), QRect(0, 0, 1440, 900));
  EXPECT_EQ(Screen()->availableGeometry(), QRect(0, 25, 1440, 875));
}

struct PlacementCase {
  const char* name;
  int direction;
  QPoint pos;
  QPoint expected;
};

TEST(MovableWidgetX11Test, Placement) {
  const QSize area = Screen()->availableSize();
  const int aw = area.width();
  const int ah = area.height();
  const int w = 458;
  const int h = 300;
  const PlacementCase cases[] = {
      // The area's origin is not added: (491, 218), not (491, 243).
      {"centre, default", MovableWidget::kCenter, MovableWidget::kDefaultPos, {aw / 2 - w / 2, ah / 4}},
      {"centre, one coordinate -1", MovableWidget::kCenter, {-1, 500}, {-1 - w / 2, 500 - h / 2}},
      {"top, default", MovableWidget::kTop, MovableWidget::kDefaultPos, {aw / 2 - w / 2, 32}},
      {"left, default", MovableWidget::kLeft, MovableWidget::kDefaultPos, {10, ah / 2 - h / 2}},
      {"right, (20, 400)", MovableWidget::kRight, {20, 400}, {aw - w - 20, 400 - h / 2}},
      {"bottom, default", MovableWidget::kBottom, MovableWidget::kDefaultPos, {aw / 2 - w / 2, ah - h - 10}},
      {"unknown direction", 7, {20, 400}, {123, 45}},
  };
  // The numbers the table stands for on this screen.
  ASSERT_EQ(cases[0].expected, QPoint(491, 218));
  ASSERT_EQ(cases[1].expected, QPoint(-230, 350));
  ASSERT_EQ(cases[4].expected, QPoint(962, 250));
  ASSERT_EQ(cases[5].expected, QPoint(491, 565));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MovableWidget widget;
    widget.setGeometry(123, 45, w, h);
    widget.SetAnchorPos(static_cast<MovableWidget::AnchorDirection>(c.direction), c.pos);
    EXPECT_EQ(widget.pos(), c.expected);
    EXPECT_EQ(widget.size(), QSize(w, h));
  }
}

// Real pointer events through XTest: press at an offset inside the widget,
// drag the pointer to a point, release; the widget must settle where the
// anchor allows.
class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pointer_ = platform::CreateXTestPointerEvents();
    ASSERT_NE(pointer_, nullptr);
  }

  // Drags from the widget point `grab` to the global point `to`.
  void Drag(MovableWidget& widget, QPoint grab, QPoint to) {
    const QPoint from = widget.pos() + grab;
    pointer_->Move({double(from.x()), double(from.y())});
    pointer_->LeftDown({double(from.x()), double(from.y())});
    pointer_->LeftDrag({double((from.x() + to.x()) / 2), double((from.y() + to.y()) / 2)});
    pointer_->LeftDrag({double(to.x()), double(to.y())});
    pointer_->LeftUp({double(to.x()), double(to.y())});
  }

  void Show(MovableWidget& widget) {
    widget.setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // The server has the window where Qt put it before the pointer comes.
    const QPoint placed = widget.pos();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.windowHandle()->position() == placed; }, 10000));
  }

  std::shared_ptr<platform::PointerEvents> pointer_;
};

struct DragCase {
  const char* name;
  MovableWidget::AnchorDirection anchor;
  QPoint anchor_pos;
  QSize size;
  QPoint grab;  // in the widget
  QPoint to;    // global pointer target
  QPoint expected;
};

TEST_F(DragTest, FollowsTheAnchor) {
  const QSize screen = Screen()->size();
  const int sw = screen.width();
  const int sh = screen.height();
  const QPoint def = MovableWidget::kDefaultPos;
  const DragCase cases[] = {
      {"top, to the right edge", MovableWidget::kTop, def, {300, 100}, {50, 10}, {1400, 300}, {sw - 300, 32}},
      {"top, to the left edge", MovableWidget::kTop, def, {300, 100}, {50, 10}, {20, 300}, {0, 32}},
      {"top, wider than the screen", MovableWidget::kTop, def, {1600, 100}, {200, 10}, {900, 300}, {0, 32}},
      {"right, down to the bottom",
       MovableWidget::kRight,
       {20, 400},
       {300, 200},
       {30, 20},
       {700, 890},
       {sw - 300 - 20, sh - 200}},
      {"right, up to the top", MovableWidget::kRight, {20, 400}, {300, 200}, {30, 20}, {700, 5}, {sw - 300 - 20, 0}},
      {"right, in between", MovableWidget::kRight, {20, 400}, {300, 200}, {30, 20}, {100, 420}, {sw - 300 - 20, 400}},
      // The full screen, not the work area: the Dock's height is gained.
      {"bottom", MovableWidget::kBottom, def, {300, 100}, {50, 10}, {600, 100}, {550, sh - 100 - 10}},
      {"centre, past the right edge", MovableWidget::kCenter, def, {300, 100}, {50, 10}, {1420, 300}, {1370, 290}},
  };
  ASSERT_EQ(cases[0].expected, QPoint(1140, 32));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MovableWidget widget;
    widget.resize(c.size);
    widget.SetAnchorPos(c.anchor, c.anchor_pos);
    ASSERT_NO_FATAL_FAILURE(Show(widget));
    Drag(widget, c.grab, c.to);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.pos() == c.expected; }, 10000))
        << "at (" << widget.pos().x() << ", " << widget.pos().y() << ")";
  }
}

// A stored unknown direction drags like the centre anchor.
TEST_F(DragTest, UnknownAnchorFollowsThePointer) {
  MovableWidget widget;
  widget.setGeometry(100, 100, 300, 100);
  widget.SetAnchorPos(static_cast<MovableWidget::AnchorDirection>(7), {20, 400});
  ASSERT_EQ(widget.pos(), QPoint(100, 100));
  ASSERT_NO_FATAL_FAILURE(Show(widget));
  Drag(widget, {50, 10}, {700, 600});
  EXPECT_TRUE(QTest::qWaitFor([&] { return widget.pos() == QPoint(650, 590); }, 10000))
      << "at (" << widget.pos().x() << ", " << widget.pos().y() << ")";
}

}  // namespace

namespace {

// A real wheel over a label inside a scroll area scrolls the area, not the
// label, even when the label has room to scroll.
TEST(AdjustHeightLabelX11Test, WheelScrollsTheSurroundingArea) {
  QScrollArea area;
  area.setWindowFlags(Qt::FramelessWindowHint);
  area.setGeometry(100, 100, 400, 200);
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  auto* label = new AdjustHeightLabel(content);
  label->SetText(QStringLiteral("One line.\nTwo lines.\nThree lines.\nFour lines.\nFive lines."), Qt::AlignLeft);
  label->setFixedHeight(30);
  layout->addWidget(label);
  layout->addSpacing(1000);
  area.setWidget(content);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  ASSERT_TRUE(QTest::qWaitFor([&] { return area.windowHandle()->position() == QPoint(100, 100); }, 10000));
  ASSERT_GT(area.verticalScrollBar()->maximum(), 0);
  ASSERT_GT(label->verticalScrollBar()->maximum(), 0);
  const int label_before = label->verticalScrollBar()->value();

  auto pointer = platform::CreateXTestPointerEvents();
  ASSERT_NE(pointer, nullptr);
  const QPoint over = label->mapToGlobal(QPoint(20, 10));
  pointer->Move({double(over.x()), double(over.y())});
  pointer->ScrollPixels(-120);
  EXPECT_TRUE(QTest::qWaitFor([&] { return area.verticalScrollBar()->value() > 0; }, 10000));
  EXPECT_EQ(label->verticalScrollBar()->value(), label_before);
}

}  // namespace
