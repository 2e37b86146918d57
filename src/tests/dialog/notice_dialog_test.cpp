// The three small notices: their texts, pictures and buttons, and that every
// button and the close button only hide them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "dialog/prompt_test_support.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "testsupport/widget_support.h"

namespace {

using prompttest::Child;

struct NoticeCase {
  const char* context;
  std::function<std::unique_ptr<InterruptWidgetDialog>()> make;
  const char* icon;
  const char* title;
  const char* description;  // null: none shown
  const char* main_text;
  const char* minor_text;  // null: hidden
};

const NoticeCase kNotices[] = {
    {"DoNotDisturbDialog", [] { return std::make_unique<DoNotDisturbDialog>(); }, ":/image/macos_download_fail@2x.png",
     "Screen share request rejected",
     "Someone is using the device and has turned on the do not disturb mode if you still need to transmit the screen "
     "to the device, please inform the user to turn off the do not disturb mode",
     "Got it", nullptr},
    {"SwitchDeviceDialog", [] { return std::make_unique<SwitchDeviceDialog>(); }, ":/image/about_icon@2x.png",
     "Are you sure to disconnect?", nullptr, "Confirm", "Cancel"},
    {"VirtualScreenErrorDialog", [] { return std::make_unique<VirtualScreenErrorDialog>(); },
     ":/image/macos_download_fail@2x.png", "Expansion driver failed to open",
     "The current computer does not support the expansion screen driver function", "Got it", nullptr},
};

QImage Picture(QLabel* icon) {
  const QPixmap pixmap = icon->pixmap(Qt::ReturnByValue);
  return pixmap.isNull() ? QImage() : pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(NoticeDialogTest, EachNoticeShowsItsTextsPictureAndButtons) {
  prompttest::InChild([] {
    for (const NoticeCase& c : kNotices) {
      SCOPED_TRACE(c.context);
      prompttest::RecordingTranslator translator;
      QCoreApplication::installTranslator(&translator);
      auto dialog = c.make();
      QCoreApplication::removeTranslator(&translator);
      EXPECT_EQ(dialog->metaObject()->className(), QString(c.context));
      EXPECT_EQ(Picture(Child<QLabel>(*dialog, "icon")), QImage(c.icon).convertToFormat(QImage::Format_ARGB32_Premultiplied));
      EXPECT_EQ(Child<QWidget>(*dialog, "title")->property("plainText").toString(), c.title);
      EXPECT_TRUE(translator.Seen(c.context, c.title));
      auto* description = Child<QWidget>(*dialog, "description");
      if (c.description) {
        EXPECT_FALSE(description->isHidden());
        EXPECT_EQ(description->property("plainText").toString(), c.description);
        EXPECT_TRUE(translator.Seen(c.context, c.description));
      } else {
        EXPECT_TRUE(description->isHidden());
      }
      auto* main = Child<QPushButton>(*dialog, "main_btn");
      EXPECT_FALSE(main->isHidden());
      EXPECT_EQ(main->text(), c.main_text);
      EXPECT_TRUE(translator.Seen(c.context, c.main_text));
      auto* minor = Child<QPushButton>(*dialog, "minor_btn");
      EXPECT_EQ(minor->isHidden(), c.minor_text == nullptr);
      if (c.minor_text) {
        EXPECT_EQ(minor->text(), c.minor_text);
        EXPECT_TRUE(translator.Seen(c.context, c.minor_text));
      }
      dialog->show();
      QTest::qWait(100);
      testsupport::SaveDialogScreenshot(dialog.get(), "connect_dialogs", QString("notice_%1").arg(c.context));
      dialog->hide();
    }
  });
}

TEST(NoticeDialogTest, ButtonsAndCloseOnlyHide) {
  prompttest::InChild([] {
    for (const NoticeCase& c : kNotices) {
      for (const char* button : {"main_btn", "minor_btn", "close"}) {
        SCOPED_TRACE(std::string(c.context) + " " + button);
        auto dialog = c.make();
        auto* minor = Child<QPushButton>(*dialog, "minor_btn");
        if (std::string(button) == "minor_btn" && minor->isHidden()) continue;
        dialog->show();
        ASSERT_TRUE(dialog->isVisible());
        // A notice has no signals of its own; none but the frame's fires.
        EXPECT_EQ(dialog->metaObject()->methodOffset(), InterruptWidgetDialog::staticMetaObject.methodCount());
        QSignalSpy main(dialog.get(), &InterruptWidgetDialog::mainBtnClicked);
        if (std::string(button) == "close") {
          QTest::mouseClick(Child<QPushButton>(*dialog, "mac_close"), Qt::LeftButton);
        } else {
          QTest::mouseClick(Child<QPushButton>(*dialog, button), Qt::LeftButton);
        }
        EXPECT_FALSE(dialog->isVisible());
        // Shown again with the same content.
        dialog->show();
        EXPECT_EQ(Child<QWidget>(*dialog, "title")->property("plainText").toString(), c.title);
        dialog->hide();
      }
    }
  });
}

}  // namespace
