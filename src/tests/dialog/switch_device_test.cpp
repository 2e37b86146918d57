// The switch-device question against the controller connected to the test
// receiver on loopback: Confirm ends the session, Cancel keeps it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSharedPointer>
#include <QTest>
#include <chrono>
#include <functional>

#include "app_test_support.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "controller_test_support.h"
#include "data_center/data_center.h"
#include "event_report/event_report.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "receiver/test_receiver.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "testsupport/cross_thread_spy.h"

namespace {

using ctltest::kFlags;
using ctltest::Pump;

struct SwitchScene {
  QSharedPointer<Controller> controller;
  testpeer::TestReceiver receiver;
  SwitchDeviceDialog dialog;
};

// A connected session: the controller's SDK object on the receiver, the
// connection data marked connected, the question shown.
void InConnectedScene(const std::function<void(SwitchScene&)>& body) {
  apptest::InFreshDataFolder([&](const std::string&) {
    int argc = 1;
    char name[] = "corvane_switch_device_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    utils::InitCppMeteType();
    EventReport::Instance();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    auto scene = std::make_unique<SwitchScene>();
    scene->controller.reset(new Controller("client-uuid", kFlags));
    scene->controller->InitService();
    ASSERT_TRUE(scene->receiver.Start());
    {
      auto sdk = scene->controller->GetSdkObj();
      testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
      ASSERT_TRUE(sdk->Connect(scene->receiver.Ip(), scene->receiver.Port()));
      ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
      ASSERT_EQ(connected.at(0).at(0).toInt(), 0);
    }
    ASSERT_TRUE(scene->receiver.WaitFor([&] { return scene->receiver.Established(0); }));
    DataCenter::GetConnectionData()->SetConnected(true);
    scene->dialog.SetController(scene->controller);
    scene->dialog.show();
    body(*scene);
    QSharedPointer<Controller> controller = scene->controller;
    scene.reset();
    controller->ReleaseSdkObj();
  });
}

QPushButton* Button(SwitchDeviceDialog& dialog, const char* name) {
  return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(SwitchDeviceDialogTest, ConfirmEndsTheSessionAndHides) {
  InConnectedScene([](SwitchScene& s) {
    testsupport::CrossThreadSpy changed(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged);
    QTest::mouseClick(Button(s.dialog, "main_btn"), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(DataCenter::GetConnectionData()->IsConnected());
    EXPECT_FALSE(s.dialog.isVisible());
    EXPECT_TRUE(s.receiver.WaitFor([&] { return s.receiver.Ended(0); }));
  });
}

TEST(SwitchDeviceDialogTest, CancelAndCloseKeepTheSession) {
  InConnectedScene([](SwitchScene& s) {
    testsupport::CrossThreadSpy changed(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged);
    QTest::mouseClick(Button(s.dialog, "minor_btn"), Qt::LeftButton);
    EXPECT_FALSE(s.dialog.isVisible());
    s.dialog.show();
    QTest::mouseClick(Button(s.dialog, "mac_close"), Qt::LeftButton);
    EXPECT_FALSE(s.dialog.isVisible());
    QTest::qWait(200);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(DataCenter::GetConnectionData()->IsConnected());
    EXPECT_TRUE(s.receiver.Established(0));
    EXPECT_FALSE(s.receiver.Ended(0));
  });
}

TEST(SwitchDeviceDialogTest, AfterTheSdkObjectIsReleasedConfirmOnlyHides) {
  InConnectedScene([](SwitchScene& s) {
    s.controller->ReleaseSdkObj();
    ASSERT_FALSE(s.controller->GetSdkObj());
    DataCenter::GetConnectionData()->SetConnected(true);
    testsupport::CrossThreadSpy changed(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged);
    QTest::mouseClick(Button(s.dialog, "main_btn"), Qt::LeftButton);
    EXPECT_FALSE(s.dialog.isVisible());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(DataCenter::GetConnectionData()->IsConnected());
  });
}

TEST(SwitchDeviceDialogTest, WithoutAControllerConfirmOnlyHides) {
  apptest::InFreshDataFolder([](const std::string&) {
    int argc = 1;
    char name[] = "corvane_switch_device_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    SwitchDeviceDialog dialog;
    dialog.show();
    testsupport::CrossThreadSpy changed(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged);
    QTest::mouseClick(Button(dialog, "main_btn"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(changed.count(), 0);
  });
}

}  // namespace
