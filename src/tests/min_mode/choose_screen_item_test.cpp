// The screen-choice card's entry: its form, selection frame, plain-text
// names and presses that never reach the window behind it.
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "min_mode/tooltips/choose_screen_item.h"
#include "min_mode_test_support.h"
#include "testsupport/widget_support.h"

namespace {

using namespace minmode_test;

TEST(ChooseScreenItemTest, FormAndSelection) {
  ChooseScreenItem item;
  EXPECT_EQ(item.objectName(), "ChooseScreenItem");
  EXPECT_EQ(item.minimumSize(), QSize(163, 107));
  EXPECT_EQ(item.maximumSize(), QSize(163, 107));
  auto* main_widget = item.findChild<QWidget*>("main_widget");
  ASSERT_NE(main_widget, nullptr);
  EXPECT_FALSE(main_widget->property("checked").toBool());
  for (const auto& [name, size] : std::vector<std::pair<const char*, QSize>>{
           {"widget", {151, 95}}, {"widget_2", {139, 84}}, {"line_", {22, 1}}}) {
    auto* child = item.findChild<QWidget*>(name);
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(child->minimumSize(), size) << name;
    EXPECT_EQ(child->maximumSize(), size) << name;
  }
  EXPECT_EQ(item.findChild<QWidget*>("widget")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(testsupport::StyleValue(item.styleSheet(), "QWidget#main_widget[checked=\"true\"]", "border"),
            "3px solid #3e7cfa");
  EXPECT_EQ(testsupport::StyleValue(item.styleSheet(), "QLabel#screen_name", "font-size"), "20px");

  item.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
  item.SetName("Room");
  const QImage plain = item.grab().toImage();
  item.SetSelected(true);
  EXPECT_TRUE(main_widget->property("checked").toBool());
  // The blue frame is drawn once selected.
  const QImage selected = item.grab().toImage();
  EXPECT_NE(plain, selected);
  EXPECT_EQ(QColor(selected.pixel(1, item.height() / 2)), QColor("#3e7cfa"));
  item.SetSelected(false);
  EXPECT_EQ(item.grab().toImage(), plain);

  // Hiding keeps the entry's place.
  item.SetVisible(false);
  EXPECT_TRUE(main_widget->isHidden());
  EXPECT_TRUE(item.isVisible());
  item.SetVisible(true);
  EXPECT_FALSE(main_widget->isHidden());
}

// Receiver texts are never read as markup; long ones are clipped to the tile.
TEST(ChooseScreenItemTest, NamesArePlainText) {
  ChooseScreenItem item;
  auto* label = item.findChild<QLabel*>("screen_name");
  ASSERT_NE(label, nullptr);
  item.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
  for (const QString& name : {QString("<b>x</b>"), QString("<img src=\"/etc/passwd\">"), QString(),
                             QString(300, QChar('W'))}) {
    item.SetName(name);
    QApplication::processEvents();
    EXPECT_EQ(item.GetName(), name);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(item.size(), QSize(163, 107));
    EXPECT_LE(label->geometry().right(), item.findChild<QWidget*>("widget_2")->width());
  }
  // Drawn as its characters: as wide as the whole text, not as a bold "x".
  item.SetName("<b>x</b>");
  EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance("<b>x</b>"));
  QApplication::processEvents();
  testsupport::SaveScreenshot(&item, "min_mode", "screen_item_markup");
}

// A press emits Clicked; moves and releases stop at the entry, so the bar
// behind it is never dragged.
TEST(ChooseScreenItemTest, PressClicksAndMovesStayAtTheEntry) {
  struct Parent : QWidget {
    int moves = 0, releases = 0, presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
  } parent;
  auto* item = new ChooseScreenItem(&parent);
  parent.resize(200, 150);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QSignalSpy clicked(item, &ChooseScreenItem::Clicked);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    QTest::mousePress(item, button, {}, QPoint(40, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 50), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(item, &move);
    QTest::mouseRelease(item, button, {}, QPoint(60, 50));
  }
  EXPECT_EQ(clicked.count(), 2);
  EXPECT_EQ(parent.presses + parent.moves + parent.releases, 0);
}

}  // namespace

namespace {

// The bar's and the card's pictures load, have alpha and differ.
TEST(MinModePicturesTest, LoadAndDiffer) {
  const auto images = testsupport::LoadDistinctPictures(
      {":/image/pause@2x.png", ":/image/resume@2x.png", ":/image/min_stop_mirror@2x.png", ":/image/app_cast@2x.png",
       ":/image/switch_near_device_unfold@2x.png", ":/image/remote_device@2x.png", ":/image/next_btn.png",
       ":/image/pre_btn.png"});
  ASSERT_EQ(images.size(), 8u);
  EXPECT_EQ(images[0].size(), QSize(56, 56));
  EXPECT_EQ(images[5].size(), QSize(48, 48));
  EXPECT_EQ(images[6].size(), QSize(24, 24));
}

}  // namespace
