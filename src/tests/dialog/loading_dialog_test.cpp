// The loading dialog: the spinner on the frame without texts or buttons,
// started by Show and stopped by Hide or the frame's close control.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "interrupt_dialog/loading_dialog.h"
#include "testsupport/widget_support.h"

namespace {

constexpr int kLoadingWait = 10000;

QLabel* Icon(LoadingDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("icon")); }

void ClearOverrideCursors() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

TEST(LoadingDialogTest, ShowsTheSpinnerWithoutTextsOrButtons) {
  ClearOverrideCursors();
  LoadingDialog dialog;
  EXPECT_FALSE(dialog.isVisible());
  dialog.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  for (const char* name : {"description", "main_btn", "minor_btn", "checkBox"}) {
    SCOPED_TRACE(name);
    auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->isVisible());
  }
  auto* title = dialog.findChild<QTextEdit*>(QStringLiteral("title"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->toPlainText().isEmpty()) << "no title is set";

  QLabel* icon = Icon(dialog);
  QMovie* movie = icon->movie();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->fileName(), ":image/loading.gif");
  EXPECT_TRUE(movie->isValid());
  EXPECT_EQ(movie->state(), QMovie::Running);
  EXPECT_EQ(movie->scaledSize(), QSize(34, 34));
  EXPECT_TRUE(QTest::qWaitFor([&] { return movie->currentPixmap().size() == QSize(34, 34); }, kLoadingWait));
  // The frame's show handling puts the label back to 52 x 52; the spinner plays centred.
  EXPECT_EQ(icon->minimumSize(), QSize(52, 52));
  EXPECT_EQ(icon->maximumSize(), QSize(52, 52));
  EXPECT_EQ(icon->alignment(), Qt::AlignCenter);
  testsupport::SaveDialogScreenshot(&dialog, QStringLiteral("dialogs_basic"), QStringLiteral("loading_dialog"));

  // The spinner moves on while shown.
  const int frame = movie->currentFrameNumber();
  EXPECT_TRUE(QTest::qWaitFor([&] { return movie->currentFrameNumber() != frame; }, kLoadingWait));

  auto* close = dialog.findChild<QPushButton*>(QStringLiteral("mac_close"));
  QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(movie->state(), QMovie::NotRunning);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  dialog.Show();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(movie->state(), QMovie::Running);
  dialog.Hide();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(movie->state(), QMovie::NotRunning);
}

TEST(LoadingDialogTest, HideOnAHiddenDialogOnlyStopsTheMovie) {
  ClearOverrideCursors();
  LoadingDialog dialog;
  // Someone else's override cursor must survive: no hide event, no pop.
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  dialog.Hide();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  dialog.Show();
  dialog.Hide();
  dialog.Hide();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(Icon(dialog)->movie()->state(), QMovie::NotRunning);
  ClearOverrideCursors();
}

}  // namespace
