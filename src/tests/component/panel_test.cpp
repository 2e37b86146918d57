// The pop-up base, the setting tile and the tooltip: placement with and
// without margins, the tile's icons and states, the tooltip window.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "component/button/adaptive_btn.h"
#include "component/check_box/check_box.h"
#include "component/check_box/no_style_check_box.h"
#include "component/check_box/switch_btton.h"
#include "component/close_bar.h"
#include "component/custom_menu.h"
#include "component/gif_player.h"
#include "component/setting_button.h"
#include "component/tooltips/downward_tooltip_border.h"
#include "component/tooltips/tooltips.h"
#include "controls_test_support.h"
#include "testsupport/widget_support.h"

namespace {

using controls_test::LogLines;
using controls_test::WriteSolidPng;

const QString kPanelShots = QStringLiteral("controls");

// Every style sheet of the forms and templates parses: Qt drops a whole
// sheet it cannot parse (an unquoted url with "@" is enough).
TEST(ControlSheetsTest, EverySheetParses) {
  const struct {
    const char* name;
    std::function<QWidget*()> make;
  } cases[] = {
      {"CheckBox", [] {
         auto* box = new CheckBox;
         box->SetText(QStringLiteral("Auto mirror"), QFont(), kBlueSeries);
         box->SetIndicate(QUrl(QStringLiteral(":/image/mirror_item_checkbox_sel@2x.png")),
                          QUrl(QStringLiteral(":/image/mirror_item_checkbox_nor@2x.png")), QSize(14, 14),
                          QSize(14, 14));
         return box;
       }},
      {"CheckBox form", [] { return new CheckBox; }},
      {"NoStyleCheckBox", [] { return new NoStyleCheckBox; }},
      {"SwitchBtton", [] {
         auto* sw = new SwitchBtton;
         sw->SetChecked(true);
         return sw;
       }},
      {"CloseBar", [] { return new CloseBar; }},
      {"SettingButton", [] { return new SettingButton; }},
      {"Tooltips", [] { return new Tooltips; }},
      {"DownwardTooltipBorder", [] { return new DownwardTooltipBorder; }},
      {"AdaptiveBtn", [] {
         auto* button = new AdaptiveBtn;
         button->UpdateUI();
         return button;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> widget;
    const QStringList messages = controls_test::QtMessages([&] {
      widget.reset(c.make());
      widget->show();
      widget->ensurePolished();
      for (QWidget* child : widget->findChildren<QWidget*>()) child->ensurePolished();
    });
    for (const QString& message : messages) {
      EXPECT_FALSE(message.contains(QStringLiteral("Could not parse"))) << message.toStdString();
    }
  }
}

struct MenuCase {
  const char* name;
  bool embedded;
  QPoint moved_with_margins;     // where Move((50, 40), true) puts the widget
  QPoint moved_without_margins;  // where Move((50, 40), false) puts it
};

TEST(CustomMenuTest, PlacementAndSizeWithAndWithoutMargins) {
  const MenuCase cases[] = {
      {"embedded", true, QPoint(40, 32), QPoint(50, 40)},
      {"floating", false, QPoint(140, 232), QPoint(150, 240)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    parent.setGeometry(100, 200, 400, 300);
    ASSERT_TRUE(controls_test::ShowAndWait(&parent));
    ASSERT_EQ(parent.mapToGlobal(QPoint(0, 0)), QPoint(100, 200));
    auto* menu = new CustomMenu(c.embedded, &parent);
    menu->resize(200, 120);
    menu->SetMargin(QMargins(10, 8, 10, 12));
    EXPECT_EQ(menu->Size(true), QSize(180, 100));
    EXPECT_EQ(menu->Size(false), QSize(200, 120));

    menu->Move(QPoint(50, 40), true);
    EXPECT_EQ(menu->pos(), c.moved_with_margins);
    EXPECT_EQ(menu->Pos(true), QPoint(50, 40));
    EXPECT_EQ(menu->Pos(false), QPoint(40, 32));
    menu->Move(QPoint(50, 40), false);
    EXPECT_EQ(menu->pos(), c.moved_without_margins);
    EXPECT_EQ(menu->Pos(false), QPoint(50, 40));
    EXPECT_EQ(menu->Pos(true), QPoint(60, 48));
    EXPECT_EQ(menu->isWindow(), !c.embedded);
  }
}

TEST(CustomMenuTest, FloatingPanelIsAFramelessToolWindow) {
  QWidget parent;
  CustomMenu floating(false, &parent);
  const Qt::WindowFlags flags = floating.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::NoDropShadowWindowHint));
  EXPECT_TRUE(floating.testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(floating.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(floating.hasMouseTracking());
  EXPECT_EQ(floating.parentWidget(), &parent);
  EXPECT_STREQ(floating.metaObject()->className(), "CustomMenu");

  CustomMenu embedded(true, &parent);
  EXPECT_FALSE(embedded.isWindow());
  EXPECT_FALSE(embedded.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_FALSE(embedded.testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_FALSE(embedded.hasMouseTracking());
}

// Icons of one colour each, told apart by the icon label's picture.
class SettingButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    icon_ = dir_.filePath("icon.png");
    active_ = dir_.filePath("active.png");
    ASSERT_TRUE(WriteSolidPng(icon_, Qt::gray, QSize(30, 30)));
    ASSERT_TRUE(WriteSolidPng(active_, QColor(73, 129, 242), QSize(30, 30)));
    label_ = button_.findChild<QLabel*>("icon");
    ASSERT_NE(label_, nullptr);
  }
  QColor Shown() const {
    const QPixmap pixmap = label_->pixmap(Qt::ReturnByValue);
    if (pixmap.isNull()) return QColor();
    return pixmap.toImage().pixelColor(5, 5);
  }
  bool Active() const { return button_.property("active").toBool(); }

  QTemporaryDir dir_;
  QString icon_;
  QString active_;
  SettingButton button_;
  QLabel* label_ = nullptr;
};

TEST_F(SettingButtonTest, FreshTile) {
  EXPECT_EQ(button_.minimumSize(), QSize(54, 48));
  EXPECT_EQ(button_.maximumSize(), QSize(54, 48));
  EXPECT_EQ(button_.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_TRUE(button_.isCheckable());
  EXPECT_EQ(button_.focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(label_->hasScaledContents());
  EXPECT_TRUE(button_.property("active").isValid());
  EXPECT_FALSE(Active());
  EXPECT_FALSE(button_.IsSelected());
}

TEST_F(SettingButtonTest, SettersChainAndSelectionPicksTheIcon) {
  EXPECT_EQ(button_.SetIcon(icon_), &button_);
  EXPECT_EQ(Shown(), QColor(Qt::gray));
  EXPECT_EQ(button_.SetActiveIcon(active_), &button_);
  EXPECT_EQ(Shown(), QColor(Qt::gray)) << "the active icon waits for the selection";

  button_.SetSelected(true);
  EXPECT_TRUE(button_.IsSelected());
  EXPECT_EQ(Shown(), QColor(73, 129, 242));
  EXPECT_TRUE(Active());
  button_.SetIcon(icon_);
  EXPECT_EQ(Shown(), QColor(73, 129, 242)) << "a new plain icon does not replace the shown active one";

  button_.SetSelected(false);
  EXPECT_EQ(Shown(), QColor(Qt::gray));
  EXPECT_FALSE(Active());
}

TEST_F(SettingButtonTest, LongTextIsElidedWithTheWholeTextAsTooltip) {
  auto* text = button_.findChild<QLabel*>("text");
  const QString long_text = QStringLiteral("Resolution and frame rate");
  EXPECT_EQ(button_.SetText(long_text), &button_);
  QFont font = text->font();
  font.setPixelSize(11);
  EXPECT_EQ(text->text(), QFontMetrics(font).elidedText(long_text, Qt::ElideRight, 54));
  EXPECT_TRUE(text->text().endsWith(QChar(0x2026))) << text->text().toStdString();
  EXPECT_LT(text->text().size(), long_text.size());
  EXPECT_EQ(text->toolTip(), long_text);

  button_.SetText(QStringLiteral("Mic"));
  EXPECT_EQ(text->text(), "Mic");
  EXPECT_EQ(text->toolTip(), "Mic");
}

TEST_F(SettingButtonTest, PressShowsActiveReleaseShowsTheSelectedState) {
  button_.SetIcon(icon_)->SetActiveIcon(active_)->SetText(QStringLiteral("Audio"));
  ASSERT_TRUE(controls_test::ShowAndWait(&button_));
  testsupport::SaveScreenshot(&button_, kPanelShots, "setting_button_normal");
  QSignalSpy clicked(&button_, &QPushButton::clicked);

  // The owner does not select on click: back to the plain icon.
  QTest::mousePress(&button_, Qt::LeftButton);
  EXPECT_EQ(Shown(), QColor(73, 129, 242));
  EXPECT_TRUE(Active());
  QTest::mouseRelease(&button_, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(Shown(), QColor(Qt::gray));
  EXPECT_FALSE(Active());
  EXPECT_FALSE(button_.IsSelected()) << "only SetSelected selects";

  // The owner selects on click: the release keeps the active look.
  QObject::connect(&button_, &QPushButton::clicked, &button_, [this] { button_.SetSelected(true); });
  QTest::mouseClick(&button_, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 2);
  EXPECT_TRUE(button_.IsSelected());
  EXPECT_EQ(Shown(), QColor(73, 129, 242));
  EXPECT_TRUE(Active());
  testsupport::SaveScreenshot(&button_, kPanelShots, "setting_button_selected");
}

TEST(TooltipsTest, WindowFlagsAndLifecycleLines) {
  auto tip = std::make_unique<Tooltips>();
  const std::string address = fmt::format("{}", static_cast<const void*>(tip.get()));
  EXPECT_EQ(LogLines("Create Tooltips: " + address, 'I'), 1u);
  EXPECT_EQ(tip->windowFlags(), Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  EXPECT_TRUE(tip->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(tip->findChild<QLabel*>("icon")->isHidden());
  const size_t deleted_before = LogLines("Delete Tooltips: " + address, 'D');
  tip.reset();
  EXPECT_EQ(LogLines("Delete Tooltips: " + address, 'D'), deleted_before + 1);
}

TEST(TooltipsTest, LongerTextWidensHeightStays) {
  Tooltips tip;
  tip.SetText(QStringLiteral("Copy"));
  const int short_width = tip.width();
  EXPECT_EQ(tip.height(), 33);
  tip.SetText(QStringLiteral("Copied to the clipboard of the receiver"));
  EXPECT_GT(tip.width(), short_width);
  EXPECT_EQ(tip.height(), 33);
  EXPECT_EQ(tip.findChild<QLabel*>("label")->text(), "Copied to the clipboard of the receiver");
}

TEST(TooltipsTest, IconShowsAndHides) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("tip.png");
  ASSERT_TRUE(WriteSolidPng(path, QColor(92, 212, 1), QSize(24, 12)));
  Tooltips tip;
  auto* icon = tip.findChild<QLabel*>("icon");
  tip.SetIcon(path);
  tip.SetText(QStringLiteral("Mirroring"));
  EXPECT_FALSE(icon->isHidden());
  EXPECT_TRUE(icon->hasScaledContents());
  EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
  ASSERT_TRUE(controls_test::ShowAndWait(&tip));
  testsupport::SaveScreenshot(&tip, kPanelShots, "tooltip_with_icon");
  tip.SetIcon(QString());
  EXPECT_TRUE(icon->isHidden());
}

TEST(TooltipsTest, EnterEmitsMouseEnter) {
  Tooltips tip;
  QSignalSpy entered(&tip, &Tooltips::mouseEnter);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(&tip, &enter);
  EXPECT_EQ(entered.count(), 1);
}

}  // namespace
