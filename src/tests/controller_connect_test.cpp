// The connect half of the controller: code checks, the safe-mode code, the
// last connect record and the location permission by system version.
#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "event_report/event_report.h"
#include "platform/permission/permission_store.h"
#include "platform/system_version.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"
#include "wispcode/pincode_v2.h"

namespace {

using namespace std::chrono_literals;

testpeer::ReceiverConfig SafeModeReceiver(bool code_port) {
  testpeer::ReceiverConfig config;
  config.policy = "verification_code";
  config.verification_code = 4321;
  config.safe_mode_code_key = true;
  if (code_port) config.port_range = {7382, 7382};
  return config;
}

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;

bool Pump(const std::function<bool()>& pred) {
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void InApp(const std::function<void(Controller&)>& body, bool answer_safe_code = true) {
  apptest::InFreshDataFolder([&](const std::string&) {
    int argc = 1;
    char name[] = "controller_connect_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    utils::InitCppMeteType();
    EventReport::Instance();  // made here, not on a pool thread
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    Controller controller("client-uuid", kFlags);
    controller.InitService();
    // The connector turns safe mode on; the code is answered at once.
    if (answer_safe_code) {
      QObject::connect(&controller, &Controller::RequestSafeCode, &controller,
                       [&controller] { controller.CheckSafeModeCode(4321); });
    }
    body(controller);
    controller.ReleaseSdkObj();
  });
}

TEST(ControllerConnectTest, LocalCodesAreThoseThatDecodeToAnAddress) {
  InApp([](Controller& controller) {
    struct Case {
      std::string what;
      std::string code;
      bool local;
    };
    const Case cases[] = {
        {"v1 six", wispcode::Pin6Handler().GeneratePin("192.168.1.20", 7384), true},
        {"v1 eight", wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7383), true},
        {"v2 six digits", wispcode::v2::NumberCodeTable(6, true).At(12345), true},
        {"link code", "LINK42", false},
        {"empty", "", false},
        {"long", std::string(10240, 'A'), false},
        {"not utf-8", std::string("\xff\xfe\xc3", 3), false},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(controller.CheckLocalCode(QString::fromUtf8(c.code.data(), static_cast<int>(c.code.size()))), c.local)
          << c.what;
    }
  });
}

TEST(ControllerConnectTest, LocationPermissionIsAskedOnlyOnSomeVersions) {
  InApp([](Controller& controller) {
    auto store = std::make_shared<platform::SimulatedPermissionStore>();
    store->SetLocationStatus(2);  // denied
    auto previous = platform::PermissionStore::Set(store);
    struct Case {
      platform::SystemVersion version;
      bool expected;
    };
    const Case cases[] = {
        {{11, 7, 0}, true}, {{12, 0, 0}, false}, {{12, 6, 0}, false}, {{13, 0, 0}, true},
        {{13, 2, 0}, true}, {{13, 4, 0}, true},  {{13, 4, 1}, false}, {{14, 0, 0}, false},
    };
    for (const Case& c : cases) {
      platform::ScopedSystemVersion scoped(c.version);
      EXPECT_EQ(controller.CheckLocationPermission(), c.expected)
          << c.version.major << "." << c.version.minor << "." << c.version.patch;
    }
    store->SetLocationStatus(3);  // always
    {
      platform::ScopedSystemVersion scoped({12, 6, 0});
      EXPECT_TRUE(controller.CheckLocationPermission());
    }
    platform::PermissionStore::Set(previous);
  });
}

TEST(ControllerConnectTest, LastRecordsStartEmpty) {
  InApp([](Controller& controller) {
    const connection::DeviceInfo device = controller.GetLastDeviceInfo();
    EXPECT_TRUE(device.pin_code.empty());
    EXPECT_TRUE(device.dev_name.empty());
    const ConnectInfo info = controller.GetLastConnectInfo();
    EXPECT_EQ(info.code, "");
    EXPECT_EQ(info.ip, "");
    EXPECT_EQ(info.bssid, "");
    EXPECT_EQ(info.port, 0);
    EXPECT_EQ(info.code_type, 0u);
    EXPECT_EQ(info.connect_way, 0u);
    EXPECT_EQ(info.ip_type, 3u);
  });
}

TEST(ControllerConnectTest, SafeModeCodeIsCheckedAndStaysOutOfTheLog) {
  InApp([](Controller& controller) {
    EXPECT_FALSE(controller.CheckSafeModeCode(4321));  // nothing asked yet

    testpeer::ReceiverConfig config;
    config.policy = "verification_code";
    config.verification_code = 4321;
    config.safe_mode_code_key = true;
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    auto sdk = controller.GetSdkObj();
    QSignalSpy safe(&controller, &Controller::RequestSafeCode);
    QSignalSpy connected(sdk.get(), &SdkObj::Connected);
    sdk->SetSafeModeEnabled(true);
    std::thread connecting([&] { sdk->Connect(receiver.Ip(), receiver.Port()); });
    const bool asked = Pump([&] { return safe.count() == 1; });
    if (asked) {
      EXPECT_FALSE(controller.CheckSafeModeCode(1111));
      EXPECT_TRUE(controller.CheckSafeModeCode(4321));
    }
    connecting.join();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(testsupport::GrepOwnLog("CheckSafeModeCode 4321").empty());
    EXPECT_TRUE(testsupport::GrepOwnLog("CheckSafeModeCode 1111").empty());
    EXPECT_FALSE(testsupport::GrepOwnLog("Controller call CheckSafeModeCode end true").empty());
  }, false);
}

TEST(ControllerConnectTest, AfterReleaseEverythingAnswersEmpty) {
  InApp([](Controller& controller) {
    controller.ReleaseSdkObj();
    EXPECT_FALSE(controller.CheckSafeModeCode(4321));
    const ConnectInfo info = controller.GetLastConnectInfo();
    EXPECT_EQ(info.code, "");
    EXPECT_EQ(info.ip_type, 0u);
    EXPECT_EQ(info.connect_way, 0u);
  });
}

TEST(ControllerConnectTest, CodeConnectRaisesTheStepsAndRecordsTheAttempt) {
  InApp([](Controller& controller) {
    testpeer::TestReceiver receiver(SafeModeReceiver(true));
    ASSERT_TRUE(receiver.Start());
    ASSERT_EQ(receiver.Port(), 7382);
    std::vector<int> steps;
    QObject::connect(&controller, &Controller::Connecting, &controller,
                     [&](connection::StepType step) { steps.push_back(static_cast<int>(step)); });
    QSignalSpy connected(&controller, &Controller::Connected);
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
    ASSERT_TRUE(controller.Connect(code, {}, {}));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(DataCenter::GetConnectionData()->IsConnected());
    const ConnectInfo info = controller.GetLastConnectInfo();
    EXPECT_EQ(info.code, code);
    EXPECT_EQ(info.ip, "127.0.0.1");
    EXPECT_EQ(info.port, receiver.Port());
    EXPECT_EQ(info.code_type, 0u);
    EXPECT_EQ(info.connect_way, 2u);
    EXPECT_EQ(info.ip_type, 0u);
    EXPECT_EQ(controller.GetLastDeviceInfo().pin_code, code);
    EXPECT_TRUE(testsupport::GrepOwnLog("connect " + code).empty());
  });
}

TEST(ControllerConnectTest, NearListMatchIsByteForByte) {
  InApp([](Controller& controller) {
    // 7385: a code port nobody listens on.
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
    connection::DeviceInfo one;
    one.pin_code = code;
    one.dev_name = "panel";
    connection::DeviceInfo lower = one;
    lower.pin_code = QString::fromStdString(code).toLower().toStdString();
    ASSERT_TRUE(controller.Connect(code, {}, {lower, one}));
    EXPECT_EQ(controller.GetLastDeviceInfo().dev_name, "panel");
    controller.Cancel();
    ASSERT_TRUE(controller.Connect(code, {}, {one, one}));
    EXPECT_EQ(controller.GetLastDeviceInfo().dev_name, "");
    EXPECT_EQ(controller.GetLastDeviceInfo().pin_code, code);
    controller.Cancel();
  });
}

TEST(ControllerConnectTest, CancelDuringTheCheckGivesOneCanceledAndNoConnected) {
  InApp([](Controller& controller) {
    EXPECT_TRUE(controller.Cancel());  // no policy yet
    // 7385: a code port nobody listens on.
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
    std::atomic<int> steps{0};
    QObject::connect(&controller, &Controller::Connecting, &controller, [&](connection::StepType) { ++steps; });
    QSignalSpy connected(&controller, &Controller::Connected);
    QSignalSpy canceled(&controller, &Controller::Canceled);
    ASSERT_TRUE(controller.Connect(code, {}, {}));
    ASSERT_TRUE(Pump([&] { return steps.load() >= 2; }));  // in the TCP check
    controller.Cancel();
    ASSERT_TRUE(Pump([&] { return canceled.count() == 1; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_EQ(connected.count(), 0);
  });
}

TEST(ControllerConnectTest, OnlyTheSecondOfTwoConnectsIsHeard) {
  InApp([](Controller& controller) {
    testpeer::TestReceiver receiver(SafeModeReceiver(true));
    ASSERT_TRUE(receiver.Start());
    ASSERT_EQ(receiver.Port(), 7382);
    std::atomic<int> steps{0};
    QObject::connect(&controller, &Controller::Connecting, &controller, [&](connection::StepType) { ++steps; });
    QSignalSpy connected(&controller, &Controller::Connected);
    const size_t mismatches = testsupport::GrepOwnLog("connect policy dismatch, policy may be older").size();
    ASSERT_TRUE(controller.Connect(wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385), {}, {}));
    ASSERT_TRUE(Pump([&] { return steps.load() >= 2; }));
    ASSERT_TRUE(controller.Connect(wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382), {}, {}));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
    // The first policy's next step question is refused as older.
    ASSERT_TRUE(Pump([&] {
      return testsupport::GrepOwnLog("connect policy dismatch, policy may be older").size() > mismatches;
    }));
    EXPECT_EQ(connected.count(), 1);
  });
}

TEST(ControllerConnectTest, WithoutSdkObjectConnectIsRefused) {
  InApp([](Controller& controller) {
    controller.ReleaseSdkObj();
    EXPECT_FALSE(controller.Connect("ABCDEF", {}, {}));
    EXPECT_FALSE(controller.Connect(connection::DeviceInfo{}));
    EXPECT_TRUE(controller.Cancel());
  });
}

TEST(ControllerConnectTest, DestroyedWhileTheReceiverHoldsTheHandshakeRaisesNothingAfter) {
  apptest::InFreshDataFolder([&](const std::string&) {
    int argc = 1;
    char name[] = "controller_connect_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    utils::InitCppMeteType();
    EventReport::Instance();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    testpeer::ReceiverConfig config = SafeModeReceiver(false);
    testpeer::StepFault hold;
    hold.kind = testpeer::StepFault::Kind::kHold;
    config.faults[testpeer::ReceiverStep::kHandShake] = hold;
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    auto controller = std::make_unique<Controller>("client-uuid", kFlags);
    std::atomic<int> raised{0};
    QObject::connect(controller.get(), &Controller::Connected, &app, [&](int) { ++raised; });
    QObject::connect(controller.get(), &Controller::Canceled, &app, [&] { ++raised; });
    connection::DeviceInfo device;
    device.ip_infos[1].ip = receiver.Ip();
    device.ip_infos[1].port = receiver.Port();
    ASSERT_TRUE(controller->Connect(device));
    ASSERT_TRUE(receiver.WaitFor([&] { return receiver.Connections() >= 1; }));
    controller.reset();  // returns once the attempt has stopped
    const int after = raised.load();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(raised.load(), after);
  });
}

}  // namespace
