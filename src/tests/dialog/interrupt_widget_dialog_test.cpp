// The common modal dialog frame: its form, the setters' effect on the items
// and gaps, the delayed re-fit, placement at show, the signals, the override
// cursor and the gradient outline.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "component/adjust_height_label.h"
#include "component/button/border_push_button.h"
#include "component/button/color_series.h"
#include "component/button/custom_push_button.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "testsupport/widget_support.h"

namespace {

using testsupport::StyleValue;

const QString kIconUrl = QStringLiteral(":/image/mirror_item_checkbox_sel@2x.png");

QVBoxLayout* ContentLayout(QWidget& dialog) {
  auto* widget = dialog.findChild<QWidget*>(QStringLiteral("widget"));
  return widget ? qobject_cast<QVBoxLayout*>(widget->layout()) : nullptr;
}

int Gap(QWidget& dialog, int index) {
  QLayoutItem* item = ContentLayout(dialog)->itemAt(index);
  if (!item || !item->spacerItem()) return -1;
  return item->spacerItem()->sizeHint().height();
}

template <typename T>
T* InterruptChild(QWidget& dialog, const char* name) {
  return dialog.findChild<T*>(QString::fromLatin1(name));
}

void ClearInterruptCursors() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

TEST(InterruptWidgetDialogTest, FormHoldsTheTwelveItemsInOrder) {
  InterruptWidgetDialog dialog;
  QVBoxLayout* layout = ContentLayout(dialog);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->objectName(), "content_layout");
  ASSERT_EQ(layout->count(), 12);
  struct Widget {
    int index;
    const char* name;
    const char* class_name;
  };
  const Widget widgets[] = {{1, "icon", "QLabel"},         {3, "title", "AdjustHeightLabel"},
                            {5, "description", "AdjustHeightLabel"}, {7, "checkBox", "QCheckBox"},
                            {9, "main_btn", "CustomPushButton"},  {11, "minor_btn", "BorderPushButton"}};
  for (const Widget& w : widgets) {
    SCOPED_TRACE(w.name);
    QWidget* item = layout->itemAt(w.index)->widget();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->objectName(), w.name);
    EXPECT_STREQ(item->metaObject()->className(), w.class_name);
  }
  // Gaps before any setter: the check box starts hidden with its gap collapsed.
  const int gaps[][2] = {{0, 0}, {2, 16}, {4, 7}, {6, 0}, {8, 16}, {10, 16}};
  for (const auto& gap : gaps) {
    SCOPED_TRACE(gap[0]);
    QSpacerItem* spacer = layout->itemAt(gap[0])->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), QSize(20, gap[1]));
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  }
  EXPECT_TRUE(InterruptChild<QCheckBox>(dialog, "checkBox")->isHidden());
  EXPECT_EQ(InterruptChild<QCheckBox>(dialog, "checkBox")->text(), "Don't prompt again");

  EXPECT_EQ(dialog.minimumWidth(), 458);
  EXPECT_EQ(dialog.maximumWidth(), 458);
  EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowFlags(Qt::Window),
            Qt::WindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint));
  EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(InterruptChild<AdjustHeightLabel>(dialog, "description")->textInteractionFlags(), Qt::NoTextInteraction);

  auto* border = InterruptChild<QWidget>(dialog, "InterruptWidgetBorder");
  ASSERT_NE(border, nullptr);
  EXPECT_FALSE(border->isWindow());
  EXPECT_TRUE(InterruptChild<QPushButton>(*border, "win_close")->isHidden());
  EXPECT_FALSE(InterruptChild<QPushButton>(*border, "mac_close")->isHidden());
  auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(border->graphicsEffect());
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->blurRadius(), 40);
  EXPECT_EQ(shadow->offset(), QPointF(0, 2));
  EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 12));
  // The body sits inside the frame.
  EXPECT_TRUE(border->isAncestorOf(InterruptChild<QWidget>(dialog, "widget")));
}

TEST(InterruptWidgetDialogTest, WidgetInsertedAtIndexFourSitsUnderTheTitle) {
  InterruptWidgetDialog dialog;
  dialog.SetTitle(QStringLiteral("Connect"));
  dialog.SetDescription(QStringLiteral("Details"), Qt::AlignHCenter);
  dialog.SetMainButtonText(QStringLiteral("OK"), Qt::white, kBlueSeries);
  auto* extra = new QLabel(QStringLiteral("extra"));
  extra->setFixedHeight(24);
  ContentLayout(dialog)->insertWidget(4, extra);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* title = InterruptChild<QWidget>(dialog, "title");
  EXPECT_TRUE(QTest::qWaitFor([&] { return extra->y() == title->geometry().bottom() + 1; }, 10000))
      << extra->y() << " " << title->geometry().bottom();
  // The setters still find their own gaps after the insertion.
  dialog.SetDescription(QString(), Qt::AlignHCenter);
  EXPECT_EQ(Gap(dialog, 5), 0);
  dialog.SetCheckboxVisiable(true);
  EXPECT_EQ(Gap(dialog, 7), 8);
  dialog.hide();
}

struct SetterCase {
  const char* name;
  std::function<void(InterruptWidgetDialog&)> apply;
  std::function<void(InterruptWidgetDialog&)> check;
};

void CheckButtonStyle(QPushButton* button) {
  const QString sheet = button->styleSheet();
  EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-width"), "180px");
  EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-height"), "36px");
  EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-width"), "400px");
  EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-height"), "36px");
  EXPECT_EQ(StyleValue(sheet, "QPushButton", "padding-left"), "40px");
  EXPECT_EQ(StyleValue(sheet, "QPushButton", "padding-right"), "40px");
  EXPECT_EQ(StyleValue(sheet, "QPushButton", "font-size"), "14px");
  EXPECT_FALSE(button->isHidden());
}

const SetterCase kSetterCases[] = {
    {"empty minor text hides the minor button and its gap",
     [](InterruptWidgetDialog& d) {
       d.SetTitle(QStringLiteral("Title"));
       d.SetDescription(QStringLiteral("Description"), Qt::AlignHCenter);
       d.SetMainButtonText(QStringLiteral("OK"), Qt::white, kBlueSeries);
       d.SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
     },
     [](InterruptWidgetDialog& d) {
       EXPECT_TRUE(InterruptChild<QWidget>(d, "minor_btn")->isHidden());
       EXPECT_EQ(Gap(d, 10), 0);
       EXPECT_FALSE(InterruptChild<QWidget>(d, "main_btn")->isHidden());
       EXPECT_EQ(Gap(d, 8), 16);
       EXPECT_FALSE(InterruptChild<QWidget>(d, "title")->isHidden());
       EXPECT_FALSE(InterruptChild<QWidget>(d, "description")->isHidden());
       EXPECT_EQ(Gap(d, 4), 7);
     }},
    {"empty main text hides the main button and its gap",
     [](InterruptWidgetDialog& d) { d.SetMainButtonText(QString(), Qt::white, kBlueSeries); },
     [](InterruptWidgetDialog& d) {
       EXPECT_TRUE(InterruptChild<QWidget>(d, "main_btn")->isHidden());
       EXPECT_EQ(Gap(d, 8), 0);
     }},
    {"empty description hides it and the gap under the title",
     [](InterruptWidgetDialog& d) {
       d.SetDescription(QStringLiteral("first"), Qt::AlignHCenter);
       d.SetDescription(QString(), Qt::AlignHCenter);
     },
     [](InterruptWidgetDialog& d) {
       EXPECT_TRUE(InterruptChild<QWidget>(d, "description")->isHidden());
       EXPECT_EQ(Gap(d, 4), 0);
     }},
    {"empty title hides the title",
     [](InterruptWidgetDialog& d) {
       d.SetTitle(QStringLiteral("first"));
       d.SetTitle(QString());
     },
     [](InterruptWidgetDialog& d) { EXPECT_TRUE(InterruptChild<QWidget>(d, "title")->isHidden()); }},
    {"a long description is limited to 382 pixels",
     [](InterruptWidgetDialog& d) {
       d.SetDescription(QStringLiteral("a line of the description\n").repeated(60), Qt::AlignHCenter);
     },
     [](InterruptWidgetDialog& d) {
       auto* description = InterruptChild<AdjustHeightLabel>(d, "description");
       ASSERT_GT(description->GetTextEditHeight(), 500);
       EXPECT_EQ(description->minimumHeight(), 382);
       EXPECT_EQ(description->maximumHeight(), 382);
     }},
    {"a short description keeps its text height",
     [](InterruptWidgetDialog& d) { d.SetDescription(QStringLiteral("short"), Qt::AlignLeft); },
     [](InterruptWidgetDialog& d) {
       auto* description = InterruptChild<AdjustHeightLabel>(d, "description");
       EXPECT_GT(description->maximumHeight(), 0);
       EXPECT_LT(description->maximumHeight(), 60);
       EXPECT_EQ(description->maximumHeight(), description->GetTextEditHeight());
       EXPECT_EQ(description->toPlainText(), "short");
     }},
    {"an html description renders its markup and sizes like a text",
     [](InterruptWidgetDialog& d) {
       d.SetDescriptionHtml(QStringLiteral("first &lt;b&gt;x&lt;/b&gt;<center>second</center>"), Qt::AlignHCenter);
     },
     [](InterruptWidgetDialog& d) {
       auto* description = InterruptChild<AdjustHeightLabel>(d, "description");
       EXPECT_FALSE(description->isHidden());
       EXPECT_EQ(Gap(d, 4), 7);
       // Escaped markup stays text; the centre element starts its own line.
       EXPECT_EQ(description->toPlainText(), "first <b>x</b>\nsecond");
       EXPECT_EQ(description->alignment(), Qt::AlignHCenter);
       EXPECT_EQ(description->maximumHeight(), description->GetTextEditHeight());
       EXPECT_GT(description->maximumHeight(), 20);
     }},
    {"an empty html description hides it and the gap under the title",
     [](InterruptWidgetDialog& d) {
       d.SetDescriptionHtml(QStringLiteral("first"), Qt::AlignHCenter);
       d.SetDescriptionHtml(QString(), Qt::AlignHCenter);
     },
     [](InterruptWidgetDialog& d) {
       EXPECT_TRUE(InterruptChild<QWidget>(d, "description")->isHidden());
       EXPECT_EQ(Gap(d, 4), 0);
     }},
    {"check box shown with its gap and followed by IsChecked",
     [](InterruptWidgetDialog& d) { d.SetCheckboxVisiable(true); },
     [](InterruptWidgetDialog& d) {
       auto* box = InterruptChild<QCheckBox>(d, "checkBox");
       EXPECT_FALSE(box->isHidden());
       EXPECT_EQ(box->text(), "Don't prompt again");
       EXPECT_EQ(Gap(d, 6), 8);
       EXPECT_FALSE(d.IsChecked());
       box->setChecked(true);
       EXPECT_TRUE(d.IsChecked());
       box->setChecked(false);
       EXPECT_FALSE(d.IsChecked());
     }},
    {"check box hidden again removes its gap",
     [](InterruptWidgetDialog& d) {
       d.SetCheckboxVisiable(true);
       d.SetCheckboxVisiable(false);
     },
     [](InterruptWidgetDialog& d) {
       EXPECT_TRUE(InterruptChild<QCheckBox>(d, "checkBox")->isHidden());
       EXPECT_EQ(Gap(d, 6), 0);
     }},
    {"button texts style both buttons",
     [](InterruptWidgetDialog& d) {
       d.SetMainButtonText(QStringLiteral("Go"), Qt::white, kBlueSeries);
       d.SetMinorButtonText(QStringLiteral("a rather long minor button text that cannot fit in the frame"),
                            kBlueSeries.normal, kBlueSeries);
     },
     [](InterruptWidgetDialog& d) {
       auto* main = InterruptChild<CustomPushButton>(d, "main_btn");
       auto* minor = InterruptChild<BorderPushButton>(d, "minor_btn");
       CheckButtonStyle(main);
       CheckButtonStyle(minor);
       EXPECT_EQ(main->text(), "Go");
       EXPECT_EQ(Gap(d, 8), 16);
       EXPECT_EQ(Gap(d, 10), 16);
       d.adjustSize();
       ContentLayout(d)->activate();
       // Style-sheet widths are those of the content box, inside the padding.
       EXPECT_EQ(main->minimumWidth(), 180 + 2 * 40);
       EXPECT_EQ(main->maximumWidth(), 400 + 2 * 40);
       EXPECT_EQ(main->width(), main->minimumWidth()) << "a short text takes the minimum";
       EXPECT_EQ(main->height(), 36);
       EXPECT_GE(minor->width(), minor->minimumWidth());
       EXPECT_LE(minor->width(), minor->maximumWidth());
       EXPECT_GE(minor->minimumWidth(), 180 + 2 * 40);
       EXPECT_LE(minor->maximumWidth(), 400 + 2 * 40 + 2);
     }},
    {"icon url puts a fixed 52 pixel picture into the icon",
     [](InterruptWidgetDialog& d) { d.SetIconUrl(QUrl(kIconUrl)); },
     [](InterruptWidgetDialog& d) {
       auto* icon = InterruptChild<QLabel>(d, "icon");
       ASSERT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
       EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
       EXPECT_TRUE(icon->hasScaledContents());
       EXPECT_EQ(icon->minimumSize(), QSize(52, 52));
       EXPECT_EQ(icon->maximumSize(), QSize(52, 52));
     }},
    {"icon url of a missing file leaves an empty picture",
     [](InterruptWidgetDialog& d) { d.SetIconUrl(QUrl(QStringLiteral(":/image/missing.png"))); },
     [](InterruptWidgetDialog& d) {
       auto* icon = InterruptChild<QLabel>(d, "icon");
       EXPECT_TRUE(icon->pixmap(Qt::ReturnByValue).isNull());
     }},
};

TEST(InterruptWidgetDialogTest, SettersShowHideAndSize) {
  size_t checked = 0;
  for (const SetterCase& c : kSetterCases) {
    SCOPED_TRACE(c.name);
    InterruptWidgetDialog dialog;
    c.apply(dialog);
    c.check(dialog);
    // No setter shows the dialog or moves it off its fixed width.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.minimumWidth(), 458);
    EXPECT_EQ(dialog.maximumWidth(), 458);
    ++checked;
  }
  EXPECT_EQ(checked, sizeof(kSetterCases) / sizeof(kSetterCases[0]));
}

// What adjustSize gives: the hint, widened to the fixed 458 pixels (the
// content asks for less). Qt caps a window's height at two thirds of the
// screen (400 offscreen), so the cases stay below that.
QSize Fitted(const QWidget& dialog) { return dialog.sizeHint().expandedTo(dialog.minimumSize()); }

TEST(InterruptWidgetDialogTest, EachSetterRefitsTheDialogAfterItsTimers) {
  const std::function<void(InterruptWidgetDialog&)> setters[] = {
      [](InterruptWidgetDialog& d) { d.SetTitle(QStringLiteral("A title\nin two lines")); },
      [](InterruptWidgetDialog& d) {
        d.SetDescription(QStringLiteral("line\n").repeated(4), Qt::AlignHCenter);
      },
      [](InterruptWidgetDialog& d) { d.SetMainButtonText(QStringLiteral("OK"), Qt::white, kBlueSeries); },
      [](InterruptWidgetDialog& d) {
        d.SetMinorButtonText(QStringLiteral("Cancel"), kBlueSeries.normal, kBlueSeries);
      },
      [](InterruptWidgetDialog& d) {
        d.SetTitle(QString());
        d.SetIconUrl(QUrl(kIconUrl));
      },
  };
  int index = 0;
  for (const auto& setter : setters) {
    SCOPED_TRACE(index++);
    InterruptWidgetDialog dialog;
    // Only the setters' timers re-fit: no re-fit at paint, and Qt itself
    // never shrinks a window to its layout.
    dialog.SetAutoAdjustSize(false);
    dialog.SetTitle(QStringLiteral("Title"));
    dialog.SetDescription(QString(), Qt::AlignHCenter);
    dialog.SetMainButtonText(QString(), Qt::white, kBlueSeries);
    dialog.SetMinorButtonText(QString(), Qt::white, kBlueSeries);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QSize oversized(458, 395);
    dialog.resize(oversized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.size() == oversized; }, 10000));
    setter(dialog);
    EXPECT_EQ(dialog.size(), oversized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.size() == Fitted(dialog); }, 10000))
        << dialog.width() << "x" << dialog.height() << " hint " << dialog.sizeHint().width() << "x"
        << dialog.sizeHint().height();
    EXPECT_LT(dialog.height(), oversized.height());
    EXPECT_EQ(dialog.width(), 458);
    dialog.hide();
  }
  ClearInterruptCursors();
}

TEST(InterruptWidgetDialogTest, DialogDeletedAfterASetterRunsNoTimer) {
  QPointer<InterruptWidgetDialog> dialog = new InterruptWidgetDialog;
  dialog->SetTitle(QStringLiteral("gone"));
  dialog->SetMainButtonText(QStringLiteral("OK"), Qt::white, kBlueSeries);
  delete dialog;
  // Outlast both 10 ms stages; a callback on the deleted dialog would fault.
  bool done = false;
  QTimer::singleShot(30, [&done] { QTimer::singleShot(30, [&done] { done = true; }); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
  EXPECT_TRUE(dialog.isNull());
}

TEST(InterruptWidgetDialogTest, ShowRecentresAndButtonsOnlySignal) {
  InterruptWidgetDialog dialog;
  dialog.SetIconUrl(QUrl(kIconUrl));
  dialog.SetTitle(QStringLiteral("Title"));
  dialog.SetMainButtonText(QStringLiteral("OK"), Qt::white, kBlueSeries);
  dialog.SetMinorButtonText(QStringLiteral("Cancel"), kBlueSeries.normal, kBlueSeries);
  auto* icon = InterruptChild<QLabel>(dialog, "icon");
  icon->setFixedSize(10, 10);
  dialog.move(0, 0);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(dialog.pos(), QPoint(area.width() / 2 - 229, area.height() / 4));
  EXPECT_EQ(icon->minimumSize(), QSize(52, 52));
  EXPECT_EQ(icon->maximumSize(), QSize(52, 52));

  QSignalSpy close(&dialog, &InterruptWidgetDialog::closeClicked);
  QSignalSpy main(&dialog, &InterruptWidgetDialog::mainBtnClicked);
  QSignalSpy minor(&dialog, &InterruptWidgetDialog::minorBtnClicked);
  struct Click {
    const char* button;
    int close, main, minor;
  };
  const Click clicks[] = {{"mac_close", 1, 0, 0}, {"main_btn", 1, 1, 0}, {"minor_btn", 1, 1, 1}};
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.button);
    auto* button = InterruptChild<QPushButton>(dialog, click.button);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_EQ(close.count(), click.close);
    EXPECT_EQ(main.count(), click.main);
    EXPECT_EQ(minor.count(), click.minor);
    EXPECT_TRUE(dialog.isVisible());
  }
  dialog.hide();
  ClearInterruptCursors();
}

TEST(InterruptWidgetDialogTest, OverrideCursorFollowsShowsAndHides) {
  ClearInterruptCursors();
  for (bool hide_first_shown_first : {true, false}) {
    SCOPED_TRACE(hide_first_shown_first);
    InterruptWidgetDialog a;
    InterruptWidgetDialog b;
    a.show();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    b.show();
    (hide_first_shown_first ? a : b).hide();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "one dialog still shows";
    (hide_first_shown_first ? b : a).hide();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Shown again: pushed again.
    a.show();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    a.hide();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
  // A dialog deleted while shown is hidden on the way and pops its cursor.
  auto* shown = new InterruptWidgetDialog;
  shown->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  delete shown;
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

class GradientBorderWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { DrawGradienBorder(this, Qt::red, 8); }
};

TEST(DrawGradienBorderTest, OutlineRunsFromWhiteToTheColour) {
  GradientBorderWidget widget;
  widget.setAttribute(Qt::WA_TranslucentBackground);
  widget.resize(100, 60);
  QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  image = image.convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(image.pixelColor(50, 30).alpha(), 0) << "no fill";
  // The strongest pixel of each edge's middle column.
  auto strongest = [&](int from, int to) {
    QColor best(0, 0, 0, 0);
    for (int y = from; y <= to; ++y) {
      if (image.pixelColor(50, y).alpha() > best.alpha()) best = image.pixelColor(50, y);
    }
    return best;
  };
  const QColor bottom = strongest(56, 59);
  ASSERT_GT(bottom.alpha(), 64);
  EXPECT_GT(bottom.red(), 200);
  EXPECT_LT(bottom.green(), 60);
  EXPECT_LT(bottom.blue(), 60);
  const QColor top = strongest(0, 3);
  ASSERT_GT(top.alpha(), 64);
  EXPECT_GT(top.red(), 230);
  EXPECT_GT(top.green(), 220);
  EXPECT_GT(top.blue(), 220);
}

TEST(InterruptWidgetDialogTest, Screenshots) {
  InterruptWidgetDialog full;
  full.SetIconUrl(QUrl(kIconUrl));
  full.SetTitle(QStringLiteral("Screen sharing request"));
  full.SetDescription(QStringLiteral("The receiver asks to show this screen. Share it now?"), Qt::AlignHCenter);
  full.SetCheckboxVisiable(true);
  full.SetMainButtonText(QStringLiteral("Share"), Qt::white, kBlueSeries);
  full.SetMinorButtonText(QStringLiteral("Cancel"), kBlueSeries.normal, kBlueSeries);
  full.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
  EXPECT_TRUE(QTest::qWaitFor([&] { return full.size() == Fitted(full); }, 10000)) << full.sizeHint().height();
  testsupport::SaveDialogScreenshot(&full, QStringLiteral("dialogs_basic"), QStringLiteral("dialog_full"));
  // The picture shows the main button in the series' normal blue.
  auto* main_button = full.findChild<QWidget*>(QStringLiteral("main_btn"));
  ASSERT_NE(main_button, nullptr);
  const QImage picture = full.grab().toImage();
  const QPoint inside = main_button->mapTo(&full, QPoint(main_button->width() / 2, 3));
  EXPECT_EQ(picture.pixelColor(inside).name(), kBlueSeries.normal.name()) << inside.x() << "," << inside.y();
  full.hide();

  InterruptWidgetDialog plain;
  plain.SetTitle(QStringLiteral("Connection ended"));
  plain.SetDescription(QString(), Qt::AlignHCenter);
  plain.SetMainButtonText(QStringLiteral("OK"), Qt::white, kBlueSeries);
  plain.SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  plain.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
  EXPECT_TRUE(QTest::qWaitFor([&] { return plain.size() == Fitted(plain); }, 10000)) << plain.sizeHint().height();
  testsupport::SaveDialogScreenshot(&plain, QStringLiteral("dialogs_basic"), QStringLiteral("dialog_title_and_main_button"));
  // Hidden icon area and no gaps for the absent parts: far shorter than the full one.
  EXPECT_LT(plain.height(), full.height());
  plain.hide();
  ClearInterruptCursors();
}

}  // namespace
