// The permission list: the factory's rows, the dialog's order, modality and
// result signal, and the rows' polls over the simulated permission store and
// the driver coordinator. Each case in a child process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>
#include <QVBoxLayout>

#include "../driver/driver_machine.h"
#include "component/adjust_height_label.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/permission/permission_list_dialog.h"
#include "interrupt_dialog/permission/permission_list_item.h"
#include "interrupt_dialog/permission/permission_list_item_factory.h"
#include "platform/permission/permission_store.h"
#include "small_dialog_support.h"
#include "testsupport/widget_support.h"

namespace {

using namespace dialogtest;
using testsupport::StyleValue;

const char* const kPermissionBlue = "rgba(73,129,242,255)";
const char* const kPermissionGray = "rgba(0,0,0,32)";

QString RowTitle(QWidget* row) { return row->findChild<QLabel*>(QStringLiteral("title"))->text(); }
AdjustHeightLabel* RowDesc(QWidget* row) { return row->findChild<AdjustHeightLabel*>(QStringLiteral("desc")); }
QPushButton* RowButton(QWidget* row) { return row->findChild<QPushButton*>(QStringLiteral("btn")); }
QString PermissionBackground(QPushButton* button) {
  return StyleValue(button->styleSheet(), QStringLiteral("QPushButton"), QStringLiteral("background-color"));
}
bool ReadsAs(QWidget* row, const char* text) { return RowButton(row)->text() == QString::fromLatin1(text); }

std::shared_ptr<platform::SimulatedPermissionStore> Store() { return platform::SimulatedPermissions(); }

// The store's answers for the privacy rows: 1 accessibility, 2 location,
// 3 Bluetooth, 4 microphone.
void SetGranted(PermissionType type, bool granted) {
  switch (type) {
    case kAccessibility:
      Store()->SetAccessibilityTrusted(granted);
      break;
    case kLocation:
      Store()->SetLocationStatus(granted ? 3 : 2);
      break;
    case kBluetooth:
      Store()->SetBluetoothAuthorization(granted ? 3 : 2);
      break;
    case kMicrophone:
      Store()->SetMicrophoneStatus(granted ? 3 : 2);
      break;
    default:
      break;
  }
}

TEST(PermissionListTest, FactoryRows) {
  struct Case {
    PermissionType type;
    const char* name;
    const char* explanation;
  };
  const Case cases[] = {
      {kScreenRecord, "Screen recording", "Turn on to share your screen"},
      {kAccessibility, "Accessibility", "Turn on to control this computer by touching the receiver"},
      {kLocation, "Location", "Turn on to get Wi-Fi information and find nearby receivers"},
      {kBluetooth, "Bluetooth", "Turn on to find receivers faster"},
      {kMicrophone, "Microphone", "Turn on to find receivers by ultrasound"},
      {kAudioDriver, "Audio driver", "Install to share audio"},
  };
  InChild([&](const std::string&) {
    // Audio driver current, helper daemon missing: the driver row is not ready.
    driver_test::Machine machine(driver_test::MachineState{{14, 0, 0}, true, true, false});
    ASSERT_NE(Store(), nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      PermissionListDialog dialog;
      PermissionListItem* row = PermissionListItemFactory::CreateItem(c.type, &dialog);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->parent(), &dialog);
      EXPECT_EQ(row->GetType(), c.type);
      EXPECT_EQ(RowTitle(row), c.name);
      EXPECT_EQ(RowDesc(row)->toPlainText(), c.explanation);
      EXPECT_EQ(RowButton(row)->text(), "") << "no text before the first poll";
      SetGranted(c.type, false);
      dialog.AddPermissionItem(row);
      ASSERT_TRUE(ShowAndWait(dialog));
      const char* missing = c.type == kAudioDriver ? "Install" : "Turn on";
      const char* granted = c.type == kAudioDriver ? "Installed" : "Turned on";
      ASSERT_TRUE(QTest::qWaitFor([&] { return ReadsAs(row, missing); }, kWait));
      if (c.type == kScreenRecord || c.type == kAudioDriver) continue;  // below
      SetGranted(c.type, true);
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, kWait));
      EXPECT_TRUE(ReadsAs(row, granted));
    }
  });
}

TEST(PermissionListTest, AudioDriverRowInstallsOnAClick) {
  InChild([](const std::string&) {
    driver_test::Machine machine(driver_test::MachineState{{14, 0, 0}, false, false, false});
    PermissionListDialog dialog;
    PermissionListItem* row = PermissionListItemFactory::CreateItem(kAudioDriver, &dialog);
    dialog.AddPermissionItem(row);
    QSignalSpy result(&dialog, &PermissionListDialog::checkPermissionAccessed);
    ASSERT_TRUE(ShowAndWait(dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadsAs(row, "Install"); }, kWait));
    EXPECT_TRUE(RowButton(row)->isEnabled());
    QTest::mouseClick(RowButton(row), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadsAs(row, "Installed"); }, kWait));
    EXPECT_EQ(machine.auth().prompt_count(), 1);
    EXPECT_TRUE(dialog.isHidden());
    ASSERT_EQ(result.count(), 1);
    EXPECT_TRUE(result.at(0).at(0).toBool());
  });
}

TEST(PermissionListTest, DialogFrameOrderAndModality) {
  InChild([](const std::string&) {
    PermissionListDialog dialog;
    EXPECT_EQ(Title(dialog), "Due to system privacy requirements, please enable the following permissions");
    EXPECT_TRUE(MainButton(dialog)->isHidden());
    EXPECT_EQ(MinorButton(dialog)->text(), "Turned on but not working?");
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);

    QVBoxLayout* column = ContentLayout(dialog);
    ASSERT_NE(column, nullptr);
    const int before = column->count();
    dialog.AddPermissionItem(nullptr);
    EXPECT_EQ(column->count(), before);

    PermissionListItem* a = PermissionListItemFactory::CreateItem(kBluetooth, &dialog);
    PermissionListItem* b = PermissionListItemFactory::CreateItem(kMicrophone, &dialog);
    dialog.AddPermissionItem(a);
    dialog.AddPermissionItem(b);
    EXPECT_EQ(column->count(), before + 4);
    EXPECT_EQ(column->indexOf(b), 5);
    EXPECT_EQ(column->indexOf(a), 7);
    for (int index : {4, 6}) {
      QSpacerItem* gap = column->itemAt(index)->spacerItem();
      ASSERT_NE(gap, nullptr);
      EXPECT_EQ(gap->sizeHint(), QSize(0, 16));
    }
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    ASSERT_TRUE(ShowAndWait(dialog));
    EXPECT_LT(b->geometry().bottom(), a->geometry().top());
    EXPECT_GT(b->geometry().top(), dialog.findChild<QWidget*>(QStringLiteral("title"))->geometry().bottom());

    // "Turned on but not working?" shows the guide; close hides the list.
    QTest::mouseClick(MinorButton(dialog), Qt::LeftButton);
    bool guide_shown = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (qobject_cast<InvalidPermission*>(window) && window->isVisible()) guide_shown = true;
    }
    EXPECT_TRUE(guide_shown);
    QTest::mouseClick(CloseButton(dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog.isHidden());

    PermissionListDialog located;
    located.AddPermissionItem(PermissionListItemFactory::CreateItem(kLocation, &located));
    EXPECT_EQ(located.windowModality(), Qt::WindowModal);
  });
}

TEST(PermissionListTest, JudgeAndShow) {
  InChild([](const std::string&) {
    struct Case {
      const char* name;
      bool first_granted;
      bool second_granted;
      bool shown_before;
      bool shown_after;
      bool result;
    };
    const Case cases[] = {
        {"all granted, hidden", true, true, false, false, true},
        {"all granted, shown", true, true, true, true, true},
        {"second missing", true, false, false, true, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SetGranted(kBluetooth, c.first_granted);
      SetGranted(kMicrophone, c.second_granted);
      PermissionListDialog dialog;
      dialog.AddPermissionItem(PermissionListItemFactory::CreateItem(kBluetooth, &dialog));
      dialog.AddPermissionItem(PermissionListItemFactory::CreateItem(kMicrophone, &dialog));
      if (c.shown_before) {
        ASSERT_TRUE(ShowAndWait(dialog));
      }
      QSignalSpy result(&dialog, &PermissionListDialog::checkPermissionAccessed);
      dialog.JudgeAndShow();
      EXPECT_EQ(dialog.isVisible(), c.shown_after);
      ASSERT_EQ(result.count(), 1);
      EXPECT_EQ(result.at(0).at(0).toBool(), c.result);
      if (c.name == std::string("second missing")) {
        const auto rows = dialog.findChildren<PermissionListItem*>();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
              for (PermissionListItem* row : rows) {
                QPushButton* button = RowButton(row);
                if (button->text().isEmpty() || button->geometry().right() >= row->width() ||
                    button->width() < button->sizeHint().width()) {
                  return false;
                }
              }
              return true;
            },
            kWait));
        testsupport::SaveDialogScreenshot(&dialog, "driver_permission", "permission_list_mixed");
      }
    }
  });
}

TEST(PermissionListTest, PollsFollowTheStore) {
  InChild([](const std::string&) {
    SetGranted(kBluetooth, false);
    SetGranted(kMicrophone, false);
    BluetoothData* bluetooth = DataCenter::GetBluetoothData();
    ASSERT_FALSE(bluetooth->IsEnable());
    QSignalSpy bluetooth_changes(bluetooth, &BluetoothData::EnableChanged);

    PermissionListDialog dialog;
    PermissionListItem* bt = PermissionListItemFactory::CreateItem(kBluetooth, &dialog);
    PermissionListItem* mic = PermissionListItemFactory::CreateItem(kMicrophone, &dialog);
    dialog.AddPermissionItem(bt);
    dialog.AddPermissionItem(mic);
    QSignalSpy result(&dialog, &PermissionListDialog::checkPermissionAccessed);
    QSignalSpy bt_changes(bt, &PermissionListItem::permissionAllowChange);
    QSignalSpy mic_changes(mic, &PermissionListItem::permissionAllowChange);

    ASSERT_TRUE(ShowAndWait(dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadsAs(bt, "Turn on") && ReadsAs(mic, "Turn on"); }, kWait));
    for (PermissionListItem* row : {bt, mic}) {
      EXPECT_TRUE(RowButton(row)->isEnabled());
      EXPECT_EQ(PermissionBackground(RowButton(row)), kPermissionBlue);
      EXPECT_FALSE(row->property("permissionAllow").toBool());
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return RowDesc(bt)->maximumWidth() == bt->findChild<QLabel*>("title")->width() - 20; }, kWait));
    // The explanation re-wraps poll by poll until the button fits in the row.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (PermissionListItem* row : {bt, mic}) {
            QPushButton* button = RowButton(row);
            if (button->geometry().right() >= row->width() || button->width() < button->sizeHint().width()) return false;
          }
          return true;
        },
        kWait));
    testsupport::SaveDialogScreenshot(&dialog, "driver_permission", "permission_list_missing");
    EXPECT_EQ(bluetooth_changes.count(), 0);
    EXPECT_EQ(result.count(), 0);

    SetGranted(kBluetooth, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadsAs(bt, "Turned on"); }, kWait));
    EXPECT_FALSE(RowButton(bt)->isEnabled());
    EXPECT_EQ(PermissionBackground(RowButton(bt)), kPermissionGray);
    EXPECT_TRUE(bt->getPermissionAllow());
    EXPECT_EQ(bt_changes.count(), 1);
    EXPECT_EQ(mic_changes.count(), 0) << "an unchanged row stays quiet";
    ASSERT_EQ(result.count(), 1);
    EXPECT_FALSE(result.at(0).at(0).toBool());
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bluetooth->IsEnable(); }, kWait));
    EXPECT_EQ(bluetooth_changes.count(), 1);

    SetGranted(kMicrophone, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, kWait));
    ASSERT_EQ(result.count(), 2);
    EXPECT_TRUE(result.at(1).at(0).toBool());
    EXPECT_EQ(bluetooth_changes.count(), 1);

    // Hidden: no polls, the rows keep their last state.
    SetGranted(kBluetooth, false);
    QTest::qWait(500);
    EXPECT_TRUE(bt->getPermissionAllow());
    EXPECT_EQ(result.count(), 2);
    EXPECT_TRUE(bluetooth->IsEnable());
  });
}

TEST(PermissionListTest, CachedStateIsFalseUntilTheFirstPoll) {
  InChild([](const std::string&) {
    SetGranted(kBluetooth, true);
    PermissionListDialog dialog;
    PermissionListItem* bt = PermissionListItemFactory::CreateItem(kBluetooth, &dialog);
    dialog.AddPermissionItem(bt);
    QSignalSpy result(&dialog, &PermissionListDialog::checkPermissionAccessed);
    dialog.show();
    EXPECT_FALSE(bt->getPermissionAllow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bt->getPermissionAllow(); }, kWait));
    EXPECT_TRUE(dialog.isHidden());
    ASSERT_EQ(result.count(), 1);
    EXPECT_TRUE(result.at(0).at(0).toBool());
  });
}

TEST(PermissionListTest, RowOfAnUnknownTypeIsBare) {
  InChild([](const std::string&) {
    PermissionListDialog dialog;
    PermissionListItem* row = PermissionListItemFactory::CreateItem(static_cast<PermissionType>(6), &dialog);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), &dialog);
    EXPECT_EQ(RowTitle(row), "");
    EXPECT_EQ(RowDesc(row)->toPlainText(), "");
    EXPECT_FALSE(row->Check());
    dialog.AddPermissionItem(row);
    ASSERT_TRUE(ShowAndWait(dialog));
    QTest::qWait(300);
    EXPECT_EQ(RowButton(row)->text(), "");
    EXPECT_FALSE(row->getPermissionAllow());
    dialog.hide();
    EXPECT_TRUE(row->isHidden() || !row->isVisible());
  });
}

}  // namespace
