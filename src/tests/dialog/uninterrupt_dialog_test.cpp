// The banner over a page: width rule, placement, the slide in and out with
// the shadow, the shown flag, elided button texts and the signals.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "component/adjust_height_label.h"
#include "component/button/border_push_button.h"
#include "component/button/color_series.h"
#include "component/button/custom_push_button.h"
#include "interrupt_dialog/uninterrupt_dialog.h"
#include "testsupport/widget_support.h"

namespace {

using testsupport::StyleValue;

constexpr int kDialogWait = 10000;

template <typename T>
T* Child(QWidget& banner, const char* name) {
  return banner.findChild<T*>(QString::fromLatin1(name));
}

QFont Font14() {
  QFont font;
  font.setPixelSize(14);
  return font;
}

// A 1000-pixel page with a banner whose side margin is 30.
class BannerOnPage : public ::testing::Test {
 protected:
  void SetUp() override {
    page_.resize(1000, 600);
    page_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page_));
    banner_ = new UninterruptDialog(&page_);
    banner_->SetSideMargin(30);
  }

  bool Shadowed() {
    return qobject_cast<QGraphicsDropShadowEffect*>(banner_->graphicsEffect()) != nullptr;
  }

  QWidget page_;
  UninterruptDialog* banner_ = nullptr;
};

TEST_F(BannerOnPage, HiddenAtConstructionWithItsForm) {
  EXPECT_TRUE(banner_->isHidden());
  EXPECT_FALSE(banner_->IsShown());
  EXPECT_FALSE(banner_->isWindow());
  EXPECT_EQ(banner_->GetSideMargin(), 30u);
  EXPECT_TRUE(banner_->testAttribute(Qt::WA_StyledBackground));
  EXPECT_TRUE(Child<QWidget>(*banner_, "description")->isHidden());
  EXPECT_TRUE(Child<QLabel>(*banner_, "icon")->hasScaledContents());
  EXPECT_EQ(Child<QLabel>(*banner_, "icon")->minimumSize(), QSize(52, 52));
  EXPECT_EQ(Child<QWidget>(*banner_, "title")->width(), 628);
}

TEST_F(BannerOnPage, ShowSlidesInThenShadowsAndHideSlidesOut) {
  banner_->SetIcon(QStringLiteral(":/image/mirror_item_checkbox_sel@2x.png"));
  banner_->SetTitle(QStringLiteral("Weak network"));
  EXPECT_EQ(banner_->minimumWidth(), 940);
  EXPECT_EQ(banner_->maximumWidth(), 940);
  banner_->SetDescription(QStringLiteral("The picture may stutter while the network is slow."));
  banner_->SetMainButtonText(QStringLiteral("Got it"), Qt::white, kBlueSeries);
  banner_->SetMinorButtonText(QStringLiteral("Details"), kBlueSeries.normal, kBlueSeries);
  banner_->Show();
  EXPECT_EQ(banner_->pos(), QPoint(30, 0));
  EXPECT_TRUE(banner_->IsShown());
  EXPECT_TRUE(banner_->isVisible());
  EXPECT_FALSE(Shadowed()) << "the shadow comes when the slide ends";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shadowed(); }, kDialogWait));
  EXPECT_EQ(banner_->pos(), QPoint(30, 10));
  auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(banner_->graphicsEffect());
  EXPECT_EQ(shadow->offset(), QPointF(0, 2));
  EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 26));
  EXPECT_EQ(shadow->blurRadius(), 48);
  testsupport::SaveDialogScreenshot(&page_, QStringLiteral("dialogs_basic"), QStringLiteral("banner_on_page"));

  banner_->Hide();
  EXPECT_EQ(banner_->graphicsEffect(), nullptr);
  EXPECT_FALSE(banner_->IsShown());
  EXPECT_TRUE(banner_->isVisible()) << "still sliding out";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !banner_->isVisible(); }, kDialogWait));
  EXPECT_EQ(banner_->pos(), QPoint(30, 0));
  EXPECT_FALSE(banner_->IsShown());

  // A later show only slides; the shadow comes back at its end.
  banner_->Show();
  EXPECT_EQ(banner_->graphicsEffect(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shadowed(); }, kDialogWait));
  EXPECT_EQ(banner_->pos(), QPoint(30, 10));
}

TEST_F(BannerOnPage, ShowDuringTheFadeOutStaysVisibleAndSlidesInFromTheTop) {
  banner_->SetTitle(QStringLiteral("Incoming file"));
  banner_->Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shadowed(); }, kDialogWait));
  banner_->Hide();
  banner_->Show();
  EXPECT_TRUE(banner_->IsShown());
  EXPECT_EQ(banner_->pos(), QPoint(30, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shadowed(); }, kDialogWait));
  EXPECT_EQ(banner_->pos(), QPoint(30, 10));
  // Longer than the stopped fade-out would have run: it never hides the banner.
  bool later = false;
  QTimer::singleShot(400, [&later] { later = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, kDialogWait));
  EXPECT_TRUE(banner_->isVisible());
  EXPECT_TRUE(banner_->IsShown());
}

TEST_F(BannerOnPage, EmptyTitleHidesItAndKeepsTheWidthUntilTheNextRule) {
  banner_->SetTitle(QStringLiteral("Weak network"));
  ASSERT_EQ(banner_->maximumWidth(), 940);
  page_.resize(800, 600);
  banner_->SetTitle(QString());
  EXPECT_TRUE(Child<QWidget>(*banner_, "title")->isHidden());
  EXPECT_EQ(banner_->minimumWidth(), 940);
  EXPECT_EQ(banner_->maximumWidth(), 940);
  banner_->UpdateSize();
  EXPECT_EQ(banner_->minimumWidth(), 740);
  EXPECT_EQ(banner_->maximumWidth(), 740);
  banner_->SetDescription(QStringLiteral("Low bandwidth"));
  EXPECT_FALSE(Child<QWidget>(*banner_, "description")->isHidden());
  banner_->SetDescription(QString());
  EXPECT_TRUE(Child<QWidget>(*banner_, "description")->isHidden());
}

TEST_F(BannerOnPage, ButtonTextsAreElidedAndButtonsSignal) {
  struct Row {
    QString text;
    bool elided;
  };
  const Row rows[] = {{QStringLiteral("Accept"), false},
                      {QStringLiteral("Receive every one of the incoming files and open the folder afterwards"), true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    banner_->SetMainButtonText(row.text, Qt::white, kBlueSeries);
    banner_->SetMinorButtonText(row.text, kBlueSeries.normal, kBlueSeries);
    for (QPushButton* button : {static_cast<QPushButton*>(Child<CustomPushButton>(*banner_, "main_btn")),
                                static_cast<QPushButton*>(Child<BorderPushButton>(*banner_, "minor_btn"))}) {
      SCOPED_TRACE(button->objectName().toStdString());
      EXPECT_FALSE(button->isHidden());
      const QString shown = button->text();
      EXPECT_LE(QFontMetrics(Font14()).horizontalAdvance(shown), 310);
      if (row.elided) {
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(row.text.startsWith(shown.chopped(1)));
      } else {
        EXPECT_EQ(shown, row.text);
      }
      const QString sheet = button->styleSheet();
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-width"), "28px");
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-height"), "36px");
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-width"), "310px");
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-height"), "36px");
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "padding-left"), "16px");
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "font-size"), "14px");
    }
  }
  banner_->Show();
  QSignalSpy main(banner_, &UninterruptDialog::mainBtnClicked);
  QSignalSpy minor(banner_, &UninterruptDialog::minorBtnClicked);
  auto* main_btn = Child<QPushButton>(*banner_, "main_btn");
  auto* minor_btn = Child<QPushButton>(*banner_, "minor_btn");
  QTest::mouseClick(main_btn, Qt::LeftButton, Qt::NoModifier, main_btn->rect().center());
  EXPECT_EQ(main.count(), 1);
  EXPECT_EQ(minor.count(), 0);
  QTest::mouseClick(minor_btn, Qt::LeftButton, Qt::NoModifier, minor_btn->rect().center());
  EXPECT_EQ(main.count(), 1);
  EXPECT_EQ(minor.count(), 1);
  EXPECT_TRUE(banner_->IsShown()) << "the owner decides what a click means";

  banner_->SetMainButtonText(QString(), Qt::white, kBlueSeries);
  EXPECT_TRUE(main_btn->isHidden());
  EXPECT_FALSE(minor_btn->isHidden());
}

// The file offer's keys: with the focus in the shown banner Return and
// keypad Enter press the focused button, else the main one (Accept); a
// modifier, a hidden main button or a hidden banner press nothing.
TEST_F(BannerOnPage, ReturnPressesTheFocusedButtonElseTheMainOne) {
  banner_->SetMainButtonText(QStringLiteral("Accept"), Qt::white, kBlueSeries);
  banner_->SetMinorButtonText(QStringLiteral("Reject"), kBlueSeries.normal, kBlueSeries);
  auto* main_btn = Child<QPushButton>(*banner_, "main_btn");
  auto* minor_btn = Child<QPushButton>(*banner_, "minor_btn");
  QSignalSpy main(banner_, &UninterruptDialog::mainBtnClicked);
  QSignalSpy minor(banner_, &UninterruptDialog::minorBtnClicked);
  struct Row {
    const char* name;
    QWidget* focus;  // null: the banner itself
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool shown;
    int main;
    int minor;
  };
  const Row rows[] = {
      {"Return on the banner", nullptr, Qt::Key_Return, Qt::NoModifier, true, 1, 0},
      {"keypad Enter on the banner", nullptr, Qt::Key_Enter, Qt::KeypadModifier, true, 1, 0},
      {"Return on Accept", main_btn, Qt::Key_Return, Qt::NoModifier, true, 1, 0},
      {"Return on Reject", minor_btn, Qt::Key_Return, Qt::NoModifier, true, 0, 1},
      {"Shift+Return", main_btn, Qt::Key_Return, Qt::ShiftModifier, true, 0, 0},
      {"Return on the hidden banner", nullptr, Qt::Key_Return, Qt::NoModifier, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    main.clear();
    minor.clear();
    if (row.shown) {
      banner_->Show();
    } else {
      banner_->Hide();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner_->isVisible() == row.shown; }, kDialogWait));
    QWidget* target = row.focus ? row.focus : static_cast<QWidget*>(banner_);
    if (row.shown) target->setFocus();
    QTest::keyClick(target, row.key, row.modifiers);
    EXPECT_EQ(main.count(), row.main);
    EXPECT_EQ(minor.count(), row.minor);
  }
  banner_->Show();
  banner_->SetMainButtonText(QString(), Qt::white, kBlueSeries);
  main.clear();
  QTest::keyClick(banner_, Qt::Key_Return);
  EXPECT_EQ(main.count(), 0) << "no main button, nothing pressed";
}

TEST_F(BannerOnPage, IconFromAResourceOrEmptyForAMissingFile) {
  auto* icon = Child<QLabel>(*banner_, "icon");
  banner_->SetIcon(QStringLiteral(":/image/mirror_item_checkbox_sel@2x.png"));
  ASSERT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
  for (const char* path : {"", "/nonexistent/picture.png", ":/image/missing.png"}) {
    SCOPED_TRACE(path);
    banner_->SetIcon(QString::fromLatin1(path));
    EXPECT_TRUE(icon->pixmap(Qt::ReturnByValue).isNull());
  }
}

TEST(UninterruptDialogTest, WithoutAParentShowUsesTheSideMargin) {
  UninterruptDialog banner(nullptr);
  banner.SetTitle(QStringLiteral("Weak network"));
  EXPECT_EQ(banner.maximumWidth(), QWIDGETSIZE_MAX) << "no parent width to follow";
  banner.Show();
  EXPECT_EQ(banner.pos(), QPoint(6, 0));
  EXPECT_TRUE(banner.IsShown());
  banner.Hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !banner.isVisible(); }, kDialogWait));
}

}  // namespace
