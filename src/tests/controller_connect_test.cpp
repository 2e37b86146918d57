// The connect half of the controller: code checks, the safe-mode code, the
// last connect record and the location permission by system version.
#include <QCoreApplication>
#include <QSignalSpy>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "platform/permission/permission_store.h"
#include "platform/system_version.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"
#include "wispcode/pincode_v2.h"

namespace {

using namespace std::chrono_literals;

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;

bool Pump(const std::function<bool()>& pred) {
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void InApp(const std::function<void(Controller&)>& body) {
  apptest::InFreshDataFolder([&](const std::string&) {
    int argc = 1;
    char name[] = "controller_connect_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    Controller controller("client-uuid", kFlags);
    controller.InitService();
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
  });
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

}  // namespace
