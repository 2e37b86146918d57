// The close question and the one-button notices: touch-back failure,
// ultrasound failure and the graphics-driver notice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "component/adjust_height_label.h"
#include "config/setting.h"
#include "event_report/event_report.h"
#include "interrupt_dialog/close_dialog.h"
#include "interrupt_dialog/touch_back_fail.h"
#include "interrupt_dialog/ultrasonic_fail_dialog.h"
#include "interrupt_dialog/update_gpu_dialog/update_gpu_dialog.h"
#include "small_dialog_support.h"
#include "testsupport/log_file.h"
#include "testsupport/widget_support.h"

namespace {

using namespace dialogtest;

TEST(CloseDialogTest, TextsAndSignalOrder) {
  InChild([](const std::string&) {
    CloseDialog dialog;
    EXPECT_EQ(Title(dialog), "Do you want to quit the app?");
    EXPECT_EQ(MainButton(dialog)->text(), "Quit the app");
    EXPECT_EQ(MinorButton(dialog)->text(), "Minimize");
    EXPECT_TRUE(dialog.findChild<AdjustHeightLabel*>(QStringLiteral("description"))->isHidden());
    const QMetaObject* meta = &CloseDialog::staticMetaObject;
    ASSERT_EQ(meta->methodCount() - meta->methodOffset(), 3);
    EXPECT_EQ(meta->method(meta->methodOffset() + 0).name(), "Quit");
    EXPECT_EQ(meta->method(meta->methodOffset() + 1).name(), "Background");
    EXPECT_EQ(meta->method(meta->methodOffset() + 2).name(), "Cancel");
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWait));
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("checkBox"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Don't show again");
    testsupport::SaveDialogScreenshot(&dialog, "feature_dialogs", "close_dialog");
  });
}

TEST(CloseDialogTest, EachClickEmitsExactlyItsSignalAndChangesNothingElse) {
  InChild([](const std::string&) {
    struct Case {
      const char* name;
      std::function<QPushButton*(QWidget&)> button;
      int quit, background, cancel;
    };
    const Case cases[] = {{"main", MainButton, 1, 0, 0}, {"minor", MinorButton, 0, 1, 0}, {"close", CloseButton, 0, 0, 1}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      CloseDialog dialog;
      QSignalSpy quit(&dialog, &CloseDialog::Quit);
      QSignalSpy background(&dialog, &CloseDialog::Background);
      QSignalSpy cancel(&dialog, &CloseDialog::Cancel);
      dialog.Show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWait));
      dialog.findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(true);
      QPushButton* button = c.button(dialog);
      ASSERT_NE(button, nullptr);
      button->click();
      QApplication::processEvents();
      EXPECT_EQ(quit.count(), c.quit);
      EXPECT_EQ(background.count(), c.background);
      EXPECT_EQ(cancel.count(), c.cancel);
      EXPECT_TRUE(dialog.isVisible()) << "a listener hides it";
      EXPECT_EQ(Setting::GetInstance()->GetValueInternal<int>(Setting::kQuitApp), 1);
    }
  });
}

TEST(CloseDialogTest, TickedBoxStaysTickedAtTheNextShow) {
  InChild([](const std::string&) {
    CloseDialog dialog;
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWait));
    EXPECT_FALSE(dialog.IsChecked());
    QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("checkBox")), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog.IsChecked());
    dialog.hide();
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWait));
    EXPECT_TRUE(dialog.IsChecked());
  });
}

TEST(TouchBackFailTest, ConfirmAndCloseOnlyHide) {
  InChild([](const std::string&) {
    for (const char* which : {"main", "close"}) {
      SCOPED_TRACE(which);
      TouchBackFail dialog;
      EXPECT_EQ(Title(dialog), "Failed to turn on");
      EXPECT_EQ(MainButton(dialog)->text(), "OK");
      EXPECT_TRUE(MinorButton(dialog)->isHidden());
      dialog.SetMessage(QStringLiteral("The shared window does not allow touch-back"));
      dialog.Show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWait));
      if (std::string(which) == "main") testsupport::SaveDialogScreenshot(&dialog, "feature_dialogs", "touch_back_fail");
      QPushButton* button = std::string(which) == "main" ? MainButton(dialog) : CloseButton(dialog);
      ASSERT_NE(button, nullptr);
      button->click();
      EXPECT_TRUE(dialog.isHidden());
      EXPECT_EQ(Description(dialog), "The shared window does not allow touch-back");
    }
  });
}

TEST(TouchBackFailTest, MessageGrowsTheShownDialogAtOnceAndStaysForTheNextShow) {
  InChild([](const std::string&) {
    TouchBackFail dialog;
    dialog.SetMessage(QStringLiteral("Short reason"));
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWait));
    const int before = dialog.height();
    dialog.SetMessage(QStringLiteral("A much longer reason that wraps over several lines of the notice. ").repeated(5));
    EXPECT_GT(dialog.height(), before) << "without waiting for the frame's delayed re-fit";
    const QString last = Description(dialog);
    dialog.hide();
    dialog.Show();
    EXPECT_EQ(Description(dialog), last);
    dialog.SetMessage(QString());
    EXPECT_TRUE(dialog.findChild<AdjustHeightLabel*>(QStringLiteral("description"))->isHidden());
  });
}

TEST(UltrasonicFailDialogTest, ReasonsChangeTheTextsAnUnknownOneKeepsThem) {
  InChild([](const std::string&) {
    UltrasonicFailDialog dialog;
    EXPECT_EQ(Title(dialog), "Bluetooth is off");
    EXPECT_EQ(Description(dialog), "Please turn on Bluetooth");
    EXPECT_EQ(MainButton(dialog)->text(), "OK");
    EXPECT_TRUE(MinorButton(dialog)->isHidden());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    ASSERT_TRUE(ShowAndWait(dialog));
    testsupport::SaveDialogScreenshot(&dialog, "feature_dialogs", "ultrasonic_bluetooth");
    dialog.SetFailReason(UltrasonicFailDialog::kMicrophoneOff);
    EXPECT_EQ(Title(dialog), "The microphone is off");
    EXPECT_EQ(Description(dialog), "Please turn on your computer's microphone");
    QTest::qWait(100);
    testsupport::SaveDialogScreenshot(&dialog, "feature_dialogs", "ultrasonic_microphone");
    dialog.SetFailReason(static_cast<UltrasonicFailDialog::FailReason>(7));
    EXPECT_EQ(Title(dialog), "The microphone is off");
    EXPECT_EQ(Description(dialog), "Please turn on your computer's microphone");
    dialog.SetFailReason(UltrasonicFailDialog::kBluetoothOff);
    EXPECT_EQ(Title(dialog), "Bluetooth is off");
    MainButton(dialog)->click();
    EXPECT_TRUE(dialog.isHidden());
  });
}

TEST(UpdateGpuDialogTest, NoticeLabelReplacesTheDescriptionAndTheDialogIsNotModal) {
  InChild([](const std::string&) {
    UpdateGpuDialog dialog;
    EXPECT_EQ(Title(dialog), "Graphics driver version is too old");
    EXPECT_EQ(MainButton(dialog)->text(), "OK");
    EXPECT_TRUE(MinorButton(dialog)->isHidden());
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
    QVBoxLayout* layout = ContentLayout(dialog);
    ASSERT_NE(layout, nullptr);
    auto* label = qobject_cast<QLabel*>(layout->itemAt(4)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().pixelSize(), 14);
    EXPECT_TRUE(label->wordWrap());
    auto* description = dialog.findChild<AdjustHeightLabel*>(QStringLiteral("description"));
    EXPECT_EQ(layout->indexOf(description), -1);
    dialog.JudgeAndShowGpuDriverUpdateDialog();
    EXPECT_TRUE(dialog.isHidden());
    ASSERT_TRUE(ShowAndWait(dialog));
    testsupport::SaveDialogScreenshot(&dialog, "feature_dialogs", "update_gpu");
    CloseButton(dialog)->click();
    EXPECT_TRUE(dialog.isHidden());
  });
}

TEST(UpdateGpuDialogTest, LinkReportsOnceAndTriesToOpenEachTimeOffTheMainThread) {
  InChild([](const std::string&) {
    EventReport::Instance();
    const size_t events = LogCount("\"$code\":\"go_update_gpu_driver_version\"");
    const size_t opens = LogCount("open url ret: false");
    UpdateGpuDialog dialog;
    auto* label = qobject_cast<QLabel*>(ContentLayout(dialog)->itemAt(4)->widget());
    ASSERT_NE(label, nullptr);
    emit label->linkActivated(QStringLiteral("https://example.com/driver"));
    emit label->linkActivated(QStringLiteral("https://example.com/driver"));
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kWait));
    const auto event_lines = testsupport::GrepOwnLog("\"$code\":\"go_update_gpu_driver_version\"");
    ASSERT_EQ(event_lines.size(), events + 1);
    EXPECT_NE(event_lines.back().find("\"manufacture\":\"\""), std::string::npos) << event_lines.back();
    EXPECT_NE(event_lines.back().find("\"cur_driver_version\":\"\""), std::string::npos) << event_lines.back();
    const auto open_lines = testsupport::GrepOwnLog("open url ret: false");
    ASSERT_EQ(open_lines.size(), opens + 2);
    // Written by pool threads, not by this one.
    const std::string main_thread = "[tid " + std::to_string(static_cast<long>(::getpid())) + "-";
    for (size_t i = opens; i < open_lines.size(); ++i) {
      EXPECT_NE(open_lines[i].find("[E]"), std::string::npos) << open_lines[i];
      EXPECT_EQ(open_lines[i].find(main_thread), std::string::npos) << open_lines[i];
    }
  });
}

}  // namespace
