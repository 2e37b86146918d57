// The restart and crash-upload prompts: their English texts, the restart's
// delayed exit code and what each button does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "interrupt_dialog/crash_upload_dialog.h"
#include "interrupt_dialog/restart_dialog.h"
#include "small_dialog_support.h"
#include "testsupport/widget_support.h"

namespace {

using namespace dialogtest;

struct TextCase {
  const char* name;
  std::function<std::unique_ptr<InterruptWidgetDialog>()> make;
  const char* title;
  const char* description;
  const char* main;
};

const TextCase kTextCases[] = {
    {"restart", [] { return std::make_unique<RestartDialog>(); }, "Screen resolution has changed",
     "Please restart the app to improve the display", "Restart the app"},
    {"crash_upload", [] { return std::make_unique<CrashUploadDialog>(); },
     "The screen sharing app quit unexpectedly",
     "Please upload the error report to help us analyze the issue", "Upload"},
};

TEST(RestartCrashDialogTest, EnglishTextsIconAndButtons) {
  InChild([](const std::string&) {
    for (const TextCase& c : kTextCases) {
      SCOPED_TRACE(c.name);
      auto dialog = c.make();
      EXPECT_TRUE(dialog->isHidden());
      EXPECT_EQ(Title(*dialog), c.title);
      EXPECT_EQ(Description(*dialog), c.description);
      EXPECT_EQ(MainButton(*dialog)->text(), c.main);
      EXPECT_EQ(MinorButton(*dialog)->text(), "Cancel");
      EXPECT_FALSE(MinorButton(*dialog)->isHidden());
      auto* icon = dialog->findChild<QLabel*>(QStringLiteral("icon"));
      ASSERT_NE(icon, nullptr);
      ASSERT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
      EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull()) << "the icon resource is there";
      EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
      ASSERT_TRUE(ShowAndWait(*dialog));
      testsupport::SaveDialogScreenshot(dialog.get(), "feature_dialogs", QString::fromLatin1(c.name));
      dialog->hide();
    }
  });
}

TEST(RestartCrashDialogTest, RestartHidesAtOnceAndEndsTheLoopWith101) {
  InChild([](const std::string&) {
    RestartDialog dialog;
    ASSERT_TRUE(ShowAndWait(dialog));
    bool hidden_at_once = false;
    QTimer::singleShot(0, &dialog, [&] {
      MainButton(dialog)->click();
      hidden_at_once = dialog.isHidden();
    });
    // A guard: should the restart never come, the loop ends with 7.
    QTimer::singleShot(kWait, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 101);
    EXPECT_TRUE(hidden_at_once);
  });
}

TEST(RestartCrashDialogTest, RestartDeletedRightAfterTheClickDoesNotRestart) {
  InChild([](const std::string&) {
    auto* dialog = new RestartDialog;
    ASSERT_TRUE(ShowAndWait(*dialog));
    QTimer::singleShot(0, [dialog] {
      MainButton(*dialog)->click();
      delete dialog;
      // Well after the 50 ms the restart would have taken.
      QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QApplication::exec(), 7);
  });
}

TEST(RestartCrashDialogTest, RestartCancelAndCloseOnlyHide) {
  for (const char* which : {"minor", "close"}) {
    SCOPED_TRACE(which);
    InChild([which](const std::string&) {
      RestartDialog dialog;
      ASSERT_TRUE(ShowAndWait(dialog));
      QTimer::singleShot(0, &dialog, [&] {
        QPushButton* button = std::string(which) == "minor" ? MinorButton(dialog) : CloseButton(dialog);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_TRUE(dialog.isHidden());
        QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
      });
      EXPECT_EQ(QApplication::exec(), 7);
    });
  }
}

TEST(RestartCrashDialogTest, CrashUploadEachClickEmitsOneSignalAndHidesNothing) {
  InChild([](const std::string&) {
    struct Case {
      const char* name;
      std::function<QPushButton*(QWidget&)> button;
      int uploads;
      int cancels;
    };
    const Case cases[] = {{"main", MainButton, 1, 0}, {"minor", MinorButton, 0, 1}, {"close", CloseButton, 0, 1}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      CrashUploadDialog dialog;
      QSignalSpy uploads(&dialog, &CrashUploadDialog::upload);
      QSignalSpy cancels(&dialog, &CrashUploadDialog::cancel);
      ASSERT_TRUE(ShowAndWait(dialog));
      QPushButton* button = c.button(dialog);
      ASSERT_NE(button, nullptr);
      button->click();
      QApplication::processEvents();
      EXPECT_EQ(uploads.count(), c.uploads);
      EXPECT_EQ(cancels.count(), c.cancels);
      EXPECT_TRUE(dialog.isVisible()) << "its owner hides it";
    }
  });
}

}  // namespace

namespace {

TEST(SmallDialogPictures, EachLoadsAndDiffersFromTheOthers) {
  dialogtest::InChild([](const std::string&) {
    const std::vector<QString> paths = {
        ":/image/about_icon@2x.png",       ":/image/macos_download_fail@2x.png",
        ":/image/user_experience_plan_icon@2x.png", ":/image/guide_background@2x.png",
        ":/image/guide_title@2x.png",      ":/image/guide_screen@2x.png",
        ":/image/guide_fileshare@2x.png",  ":/image/guide_devctrl@2x.png",
        // The frame's own, which the new ones must not repeat.
        ":/image/mirror_item_checkbox_sel@2x.png", ":/image/switch_btn_on@2x.png",
    };
    const std::vector<QImage> images = testsupport::LoadDistinctPictures(paths);
    // Icons are twice the 52 pixels the frame shows them at.
    EXPECT_EQ(images[0].size(), QSize(104, 104));
  });
}

}  // namespace
