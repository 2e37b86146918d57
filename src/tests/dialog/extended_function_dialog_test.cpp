// The extension switch dialog: its form, the switch following the stored
// setting, and every path through the two confirmations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <string>

#include "component/check_box/switch_btton.h"
#include "interrupt_dialog/extended_function_dialog.h"
#include "small_dialog_support.h"
#include "testsupport/widget_support.h"

namespace {

using namespace dialogtest;

const char kPPTOn[] = "[General]\nPPTFunction=true\n";

QPushButton* SwitchButton(ExtendedFunctionDialog& dialog) {
  auto* sw = dialog.findChild<SwitchBtton*>(QStringLiteral("ppt_btn"));
  return sw ? sw->findChild<QPushButton*>(QStringLiteral("btn")) : nullptr;
}

bool SwitchOn(ExtendedFunctionDialog& dialog) { return SwitchButton(dialog)->property("opend").toBool(); }

// The one confirmation on screen, or null.
InterruptWidgetDialog* VisibleConfirmation() {
  InterruptWidgetDialog* found = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<InterruptWidgetDialog*>(widget);
    if (dialog && dialog->isVisible()) {
      if (found) return nullptr;
      found = dialog;
    }
  }
  return found;
}

bool StoredPPT() { return QSettings(SettingsFile(), QSettings::IniFormat).value("PPTFunction").toBool(); }

TEST(ExtendedFunctionDialogTest, FormSizesAndWindow) {
  InChild([](const std::string&) {
    ExtendedFunctionDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(471, 210));
    EXPECT_EQ(dialog.maximumHeight(), 308);
    auto* sw = dialog.findChild<SwitchBtton*>(QStringLiteral("ppt_btn"));
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->minimumSize(), QSize(36, 20));
    EXPECT_EQ(sw->maximumSize(), QSize(36, 20));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("title"))->text(), "Extended features");
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("ppt_text"))->text(), "PPT page turning and annotation");
    EXPECT_FALSE(SwitchOn(dialog));
    ASSERT_TRUE(ShowAndWait(dialog));
    testsupport::SaveDialogScreenshot(&dialog, "feature_dialogs", "extended_function_off");
    // The frame's close button hides it.
    CloseButton(dialog)->click();
    EXPECT_TRUE(dialog.isHidden());
  });
}

TEST(ExtendedFunctionDialogTest, SwitchShowsTheStoredValueOfAnEarlierRun) {
  InChild({"en", {}, kPPTOn}, [](const std::string&) {
    ExtendedFunctionDialog dialog;
    EXPECT_TRUE(SwitchOn(dialog));
    ASSERT_TRUE(ShowAndWait(dialog));
    testsupport::SaveDialogScreenshot(&dialog, "feature_dialogs", "extended_function_on");
  });
}

struct FlowCase {
  const char* name;
  bool stored;
  const char* action;  // "confirm", "cancel" or "close"
  bool after;
  int changes;
};

const FlowCase kFlows[] = {
    {"enable_confirm", false, "confirm", true, 1}, {"enable_cancel", false, "cancel", false, 0},
    {"enable_close", false, "close", false, 0},    {"disable_confirm", true, "confirm", false, 1},
    {"disable_cancel", true, "cancel", true, 0},   {"disable_close", true, "close", true, 0},
};

TEST(ExtendedFunctionDialogTest, EveryChangePassesThroughAConfirmation) {
  for (const FlowCase& c : kFlows) {
    SCOPED_TRACE(c.name);
    InChild({"en", {}, c.stored ? kPPTOn : ""}, [&c](const std::string&) {
      ExtendedFunctionDialog dialog;
      QSignalSpy changed(&dialog, &ExtendedFunctionDialog::PPTFunctionChanged);
      ASSERT_TRUE(ShowAndWait(dialog));
      ASSERT_EQ(SwitchOn(dialog), c.stored);
      QTest::mouseClick(SwitchButton(dialog), Qt::LeftButton);
      EXPECT_TRUE(dialog.isHidden());
      EXPECT_EQ(SwitchOn(dialog), c.stored) << "a click alone never moves the switch";
      InterruptWidgetDialog* confirm = VisibleConfirmation();
      ASSERT_NE(confirm, nullptr);
      if (c.stored) {
        EXPECT_TRUE(Title(*confirm).isEmpty());
        EXPECT_EQ(Description(*confirm),
                  "Turn off \"PPT page turning and annotation\"\n\n");
      } else {
        EXPECT_EQ(Title(*confirm), "Screen capture request");
        EXPECT_TRUE(Description(*confirm).contains("requests a screenshot of each page"));
        EXPECT_TRUE(Description(*confirm).contains("where others may see them"));
      }
      EXPECT_EQ(MainButton(*confirm)->text(), "OK");
      EXPECT_EQ(MinorButton(*confirm)->text(), "Cancel");
      ASSERT_TRUE(QTest::qWaitForWindowExposed(confirm, kWait));
      if (std::string(c.action) == "cancel") {
        testsupport::SaveDialogScreenshot(confirm, "feature_dialogs", c.stored ? "disable_confirmation" : "enable_confirmation");
      }
      const std::string action = c.action;
      QPushButton* button = action == "confirm" ? MainButton(*confirm)
                            : action == "cancel" ? MinorButton(*confirm)
                                                 : CloseButton(*confirm);
      ASSERT_NE(button, nullptr);
      button->click();
      EXPECT_FALSE(confirm->isVisible());
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(SwitchOn(dialog), c.after);
      EXPECT_EQ(StoredPPT(), c.after);
      EXPECT_EQ(changed.count(), c.changes);
    });
  }
}

}  // namespace
