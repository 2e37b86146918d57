// The check boxes, the switch and the close bar: styles from the template
// and the forms, label clicks, signals and the pictures they show.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "component/check_box/check_box.h"
#include "component/check_box/no_style_check_box.h"
#include "component/check_box/switch_btton.h"
#include "component/close_bar.h"
#include "controls_test_support.h"
#include "testsupport/widget_support.h"

namespace {

using controls_test::LogLines;
using controls_test::Value;

const QString kLabel = QStringLiteral("QLabel");
const QString kLabelHover = QStringLiteral("QLabel:hover");
const QString kChecked = QStringLiteral("QCheckBox::indicator:checked");
const QString kUnchecked = QStringLiteral("QCheckBox::indicator:unchecked");
const QString kScreenshots = QStringLiteral("controls");

QFont CheckBoxPixelFont(int pixels) {
  QFont font;
  font.setPixelSize(pixels);
  return font;
}

QFont PointFont(int points) {
  QFont font;
  font.setPointSize(points);
  return font;
}

void SendMouse(QWidget* target, QEvent::Type type) {
  QMouseEvent event(type, QPointF(3, 3), target->mapToGlobal(QPoint(3, 3)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

TEST(CheckBoxTest, TextFirstIsStyledWithEmptyIndicatorsThenTheImages) {
  CheckBox box;
  // The form's own look until the first style update.
  EXPECT_EQ(testsupport::StyleValue(box.styleSheet(), kChecked, "border-image"),
            "url(\":/image/mirror_item_checkbox_sel@2x.png\")");
  EXPECT_EQ(testsupport::StyleValue(box.styleSheet(), kUnchecked, "width"), "16px");

  box.SetText(QStringLiteral("Auto mirror"), PointFont(12), kBlueSeries);
  EXPECT_EQ(box.findChild<QLabel*>("text")->text(), "Auto mirror");
  EXPECT_EQ(Value(box, kLabel, "color"), "rgba(73,129,242,255)");
  EXPECT_EQ(Value(box, kLabel, "font-size"), "14px");
  EXPECT_EQ(Value(box, kLabelHover, "color"), "rgba(73,129,242,178)");
  EXPECT_EQ(Value(box, kLabelHover, "font-size"), "14px");
  for (const QString& state : {kChecked, kUnchecked}) {
    SCOPED_TRACE(state.toStdString());
    EXPECT_EQ(Value(box, state, "border-image"), "url(\"\")");
    EXPECT_EQ(Value(box, state, "width"), "0px");
    EXPECT_EQ(Value(box, state, "height"), "0px");
  }
  testsupport::SaveScreenshot(&box, kScreenshots, "check_box_text_only");

  box.SetIndicate(QUrl(QStringLiteral(":/image/mirror_item_checkbox_sel@2x.png")),
                  QUrl(QStringLiteral(":/image/mirror_item_checkbox_nor@2x.png")), QSize(14, 14), QSize(14, 14));
  EXPECT_EQ(Value(box, kChecked, "border-image"), "url(\":/image/mirror_item_checkbox_sel@2x.png\")");
  EXPECT_EQ(Value(box, kUnchecked, "border-image"), "url(\":/image/mirror_item_checkbox_nor@2x.png\")");
  for (const QString& state : {kChecked, kUnchecked}) {
    EXPECT_EQ(Value(box, state, "width"), "14px");
    EXPECT_EQ(Value(box, state, "height"), "14px");
  }
  EXPECT_EQ(Value(box, kLabel, "color"), "rgba(73,129,242,255)") << "the text settings stay";

  // Each size lands in its own place; paths are fully decoded.
  box.SetIndicate(QUrl(QStringLiteral("qrc:/image/on%20state.png")), QUrl(QStringLiteral("qrc:/image/off.png")),
                  QSize(11, 12), QSize(13, 15));
  EXPECT_EQ(Value(box, kChecked, "border-image"), "url(\"/image/on state.png\")");
  EXPECT_EQ(Value(box, kChecked, "width"), "11px");
  EXPECT_EQ(Value(box, kChecked, "height"), "12px");
  EXPECT_EQ(Value(box, kUnchecked, "border-image"), "url(\"/image/off.png\")");
  EXPECT_EQ(Value(box, kUnchecked, "width"), "13px");
  EXPECT_EQ(Value(box, kUnchecked, "height"), "15px");
}

TEST(CheckBoxTest, PixelFontAndUpdateTextKeepsFontAndColours) {
  CheckBox box;
  box.SetText(QStringLiteral("Auto mirror"), CheckBoxPixelFont(20), kRedSeries);
  EXPECT_EQ(Value(box, kLabel, "font-size"), "20px");
  EXPECT_EQ(Value(box, kLabel, "color"), "rgba(239,15,107,255)");

  box.UpdateText(QStringLiteral("Keep awake"));
  EXPECT_EQ(box.findChild<QLabel*>("text")->text(), "Keep awake");
  EXPECT_EQ(Value(box, kLabel, "font-size"), "20px");
  EXPECT_EQ(Value(box, kLabel, "color"), "rgba(239,15,107,255)");
  EXPECT_EQ(Value(box, kLabelHover, "color"), "rgba(229,15,107,229)");
}

// Pixels of the checked picture's blue in the indicator's grab.
int BluePixels(QWidget* indicator) {
  const QImage image = indicator->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += c.blue() > 200 && c.red() < 120 && c.green() < 170;
    }
  }
  return n;
}

TEST(CheckBoxTest, IndicatorShowsThePictureOfItsState) {
  CheckBox box;
  box.SetText(QStringLiteral("Auto mirror"), CheckBoxPixelFont(14), kBlueSeries);
  box.SetIndicate(QUrl(QStringLiteral(":/image/mirror_item_checkbox_sel@2x.png")),
                  QUrl(QStringLiteral(":/image/mirror_item_checkbox_nor@2x.png")), QSize(14, 14), QSize(14, 14));
  ASSERT_TRUE(controls_test::ShowAndWait(&box));
  auto* indicator = box.findChild<QCheckBox*>("indicator");
  EXPECT_EQ(BluePixels(indicator), 0);
  testsupport::SaveScreenshot(&box, kScreenshots, "check_box_unchecked");
  box.SetChecked(true);
  EXPECT_GT(BluePixels(indicator), 50);
  testsupport::SaveScreenshot(&box, kScreenshots, "check_box_checked");
}

TEST(ControlPicturesTest, OwnPicturesLoadAtTwiceOrOnceTheirSize) {
  const struct {
    const char* path;
    QSize size;
  } cases[] = {
      {":/image/switch_btn_off@2x.png", QSize(72, 40)},
      {":/image/switch_btn_on@2x.png", QSize(72, 40)},
      {":/image/macos_close_hover.png", QSize(12, 12)},
      {":/image/macos_close_press.png", QSize(12, 12)},
  };
  std::vector<QImage> images;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QImage image(QString::fromLatin1(c.path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.size);
    EXPECT_TRUE(image.hasAlphaChannel());
    images.push_back(image.convertToFormat(QImage::Format_ARGB32));
  }
  EXPECT_NE(images[0], images[1]);
  EXPECT_NE(images[2], images[3]);
}

struct LabelClickCase {
  const char* name;
  std::vector<QEvent::Type> events;
  int toggles;
  bool checked_after;
};

TEST(CheckBoxTest, LabelPressesAndDoubleClicksFlipTheState) {
  const LabelClickCase cases[] = {
      {"press", {QEvent::MouseButtonPress}, 1, true},
      {"double click", {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}, 2, false},
      {"release alone", {QEvent::MouseButtonRelease}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CheckBox box;
    box.SetText(QStringLiteral("Auto mirror"), CheckBoxPixelFont(14), kBlueSeries);
    ASSERT_TRUE(controls_test::ShowAndWait(&box));
    QSignalSpy toggled(&box, &CheckBox::Toggled);
    for (QEvent::Type type : c.events) SendMouse(box.findChild<QLabel*>("text"), type);
    EXPECT_EQ(toggled.count(), c.toggles);
    EXPECT_EQ(box.IsChecked(), c.checked_after);
    if (c.toggles > 0) {
      EXPECT_EQ(toggled.first().at(0).toBool(), true);
    }
  }
}

TEST(CheckBoxTest, IndicatorClickAndSetCheckedEmitOnlyOnChange) {
  CheckBox box;
  ASSERT_TRUE(controls_test::ShowAndWait(&box));
  QSignalSpy toggled(&box, &CheckBox::Toggled);
  auto* indicator = box.findChild<QCheckBox*>("indicator");
  QTest::mouseClick(indicator, Qt::LeftButton, Qt::NoModifier, indicator->rect().center());
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_TRUE(toggled.takeFirst().at(0).toBool());

  box.SetChecked(true);
  EXPECT_EQ(toggled.count(), 0);
  box.SetChecked(false);
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_FALSE(toggled.takeFirst().at(0).toBool());
  EXPECT_FALSE(box.IsChecked());
}

struct CheckBoxTemplateCase {
  const char* name;
  bool empty_replacement;  // else: no template at all
  const char* line;
};

TEST(CheckBoxTest, MissingOrEmptyTemplateKeepsTheStyle) {
  const CheckBoxTemplateCase cases[] = {
      {"missing", false, "open file :/qss/check_box.qss error"},
      {"empty", true, "file :/qss/check_box.qss read error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CheckBox styled;
    styled.SetText(QStringLiteral("Auto mirror"), CheckBoxPixelFont(14), kBlueSeries);
    const QString styled_sheet = styled.styleSheet();
    CheckBox fresh;
    const QString form_sheet = fresh.styleSheet();
    ASSERT_FALSE(form_sheet.isEmpty());

    const size_t before = LogLines(c.line, 'E');
    {
      testsupport::AppResourcesGone gone(c.empty_replacement ? QStringLiteral(KV_EMPTY_TEMPLATES_RCC) : QString());
      if (c.empty_replacement) {
        ASSERT_TRUE(gone.registered());
      }
      styled.SetText(QStringLiteral("Other"), CheckBoxPixelFont(20), kRedSeries);
      fresh.SetIndicate(QUrl(QStringLiteral("qrc:/a.png")), QUrl(QStringLiteral("qrc:/b.png")), QSize(14, 14),
                        QSize(14, 14));
    }
    EXPECT_EQ(styled.styleSheet(), styled_sheet);
    EXPECT_EQ(fresh.styleSheet(), form_sheet);
    EXPECT_EQ(LogLines(c.line, 'E'), before + 2);
    EXPECT_EQ(styled.findChild<QLabel*>("text")->text(), "Other") << "the text is set regardless";

    // With the template back the stored values apply.
    styled.UpdateText(QStringLiteral("Other"));
    EXPECT_EQ(Value(styled, kLabel, "font-size"), "20px");
  }
}

TEST(NoStyleCheckBoxTest, OnlyTheImageButtonClicks) {
  NoStyleCheckBox box;
  box.SetText(QStringLiteral("I have read and agree to the <a href=\"https://example.com\">terms</a>"));
  ASSERT_TRUE(controls_test::ShowAndWait(&box));
  QSignalSpy clicked(&box, &NoStyleCheckBox::Clicked);
  auto* icon = box.findChild<QPushButton*>("icon");
  auto* label = box.findChild<QLabel*>("text");
  EXPECT_TRUE(label->wordWrap());
  EXPECT_EQ(icon->size(), QSize(16, 16));

  QTest::mouseClick(icon, Qt::LeftButton);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_TRUE(clicked.takeFirst().at(0).toBool());
  EXPECT_TRUE(box.IsChecked());
  testsupport::SaveScreenshot(&box, kScreenshots, "no_style_check_box_checked");

  QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  SendMouse(label, QEvent::MouseButtonDblClick);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_TRUE(box.IsChecked());

  QTest::mouseClick(icon, Qt::LeftButton);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_FALSE(clicked.takeFirst().at(0).toBool());
  testsupport::SaveScreenshot(&box, kScreenshots, "no_style_check_box");
}

TEST(NoStyleCheckBoxTest, SetCheckedLogsAndEmitsNothing) {
  NoStyleCheckBox box;
  QSignalSpy clicked(&box, &NoStyleCheckBox::Clicked);
  const std::string line = fmt::format("{} set checked: {}", static_cast<const void*>(&box), true);
  const size_t before = LogLines(line, 'I');
  box.SetChecked(true);
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(LogLines(line, 'I'), before + 1);
}

TEST(NoStyleCheckBoxTest, TextAndMargins) {
  NoStyleCheckBox box;
  box.SetText(QStringLiteral("agree"));
  EXPECT_EQ(box.Text(), "agree");
  box.SetMargin(1, 2, 3, 4);
  EXPECT_EQ(box.findChild<QVBoxLayout*>("main_layout")->contentsMargins(), QMargins(1, 2, 3, 4));
  EXPECT_EQ(box.maximumHeight(), 20);
  EXPECT_EQ(box.minimumHeight(), 13);
}

struct SwitchCase {
  const char* name;
  bool auto_switch;
  bool initially_on;
  int clicks;
  std::vector<bool> reported;
  bool opend_after;
};

QPushButton* SwitchButtonOf(SwitchBtton& sw) { return sw.findChild<QPushButton*>("btn"); }

// The switch pictures: blue on the left half when on, the white knob there when off.
bool ShowsOn(SwitchBtton& sw) {
  const QImage image = SwitchButtonOf(sw)->grab().toImage();
  const QColor c = image.pixelColor(6, image.height() / 2);
  return c.blue() > 200 && c.red() < 150;
}

TEST(SwitchBttonTest, ClicksReportTheWishAndAutoSwitchShowsIt) {
  const SwitchCase cases[] = {
      {"auto, off", true, false, 1, {true}, true},
      {"auto, on", true, true, 1, {false}, false},
      {"manual, off", false, false, 1, {true}, false},
      {"manual, off, twice", false, false, 2, {true, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchBtton sw;
    sw.SetAutoSwitch(c.auto_switch);
    sw.SetChecked(c.initially_on);
    ASSERT_TRUE(controls_test::ShowAndWait(&sw));
    QSignalSpy clicked(&sw, &SwitchBtton::Clicked);
    for (int i = 0; i < c.clicks; ++i) QTest::mouseClick(SwitchButtonOf(sw), Qt::LeftButton);
    std::vector<bool> reported;
    for (const auto& args : clicked) reported.push_back(args.at(0).toBool());
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(SwitchButtonOf(sw)->property("opend").toBool(), c.opend_after);
    EXPECT_EQ(ShowsOn(sw), c.opend_after);
  }
}

TEST(SwitchBttonTest, SetCheckedShowsTheImageWithoutSignal) {
  SwitchBtton sw;
  EXPECT_EQ(sw.size(), QSize(36, 20));
  EXPECT_FALSE(SwitchButtonOf(sw)->isCheckable());
  ASSERT_TRUE(controls_test::ShowAndWait(&sw));
  QSignalSpy clicked(&sw, &SwitchBtton::Clicked);
  EXPECT_FALSE(ShowsOn(sw));
  testsupport::SaveScreenshot(&sw, kScreenshots, "switch_off");
  sw.SetChecked(true);
  EXPECT_TRUE(SwitchButtonOf(sw)->property("opend").toBool());
  EXPECT_TRUE(ShowsOn(sw));
  testsupport::SaveScreenshot(&sw, kScreenshots, "switch_on");
  sw.SetChecked(false);
  EXPECT_FALSE(ShowsOn(sw));
  EXPECT_EQ(clicked.count(), 0);
}

TEST(CloseBarTest, OnlyTheMacButtonShowsAndClicks) {
  CloseBar bar;
  ASSERT_TRUE(controls_test::ShowAndWait(&bar));
  auto* mac = bar.findChild<QPushButton*>("mac_close");
  auto* win = bar.findChild<QPushButton*>("win_close");
  EXPECT_TRUE(win->isHidden());
  EXPECT_TRUE(mac->isVisible());
  EXPECT_EQ(mac->size(), QSize(12, 12));
  QSignalSpy closed(&bar, &CloseBar::CloseClicked);
  QTest::mouseClick(mac, Qt::LeftButton);
  EXPECT_EQ(closed.count(), 1);
  testsupport::SaveScreenshot(&bar, kScreenshots, "close_bar");

  // The hover and press pictures are among the program's resources.
  for (const char* state : {"hover", "pressed"}) {
    const QString url = testsupport::StyleValue(bar.styleSheet(), QStringLiteral("QPushButton#mac_close:") + state,
                                                QStringLiteral("border-image"));
    ASSERT_TRUE(url.startsWith("url(\"") && url.endsWith("\")")) << url.toStdString();
    const QString path = url.mid(5, url.size() - 7);
    EXPECT_FALSE(QPixmap(path).isNull()) << path.toStdString();
  }
}

TEST(CloseBarTest, SetMarginChangesOnlyTheMargins) {
  CloseBar bar;
  auto* layout = bar.findChild<QHBoxLayout*>("main_layout");
  bar.SetMargin(1, 2, 3, 4);
  EXPECT_EQ(layout->contentsMargins(), QMargins(1, 2, 3, 4));
  EXPECT_EQ(layout->spacing(), 0);
  EXPECT_TRUE(bar.findChild<QPushButton*>("win_close")->isHidden());
  EXPECT_EQ(bar.findChild<QPushButton*>("mac_close")->maximumSize(), QSize(12, 12));
}

}  // namespace
