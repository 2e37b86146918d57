// The connect half of the controller: code checks, the safe-mode code, the
// last connect record and the location permission by system version.
#include <QApplication>
#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app_test_support.h"
#include "cloud_peer/test_cloud.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "event_report/event_report.h"
#include "orrin/utils/cloud/cloud_settings.h"
#include "platform/permission/permission_store.h"
#include "platform/system_version.h"
#include "platform/wifi/wifi_clock.h"
#include "platform/wifi/wifi_device.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"
#include "wispcode/pincode_v2.h"

namespace {

using namespace std::chrono_literals;

testpeer::ReceiverConfig SafeModeReceiver(bool code_port) { return testpeer::SafeModeConfig(code_port ? 7382 : 0); }

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;

bool Pump(const std::function<bool()>& pred) {
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Holds the next attempt that reaches its TCP-check step on its own thread
// until opened, so that what the test does next lands in that attempt
// however slowly the machine runs. Only the armed arrival is held: while it
// is, the controller's listener is busy (a Cancel would wait for it).
class StepGate {
 public:
  explicit StepGate(Controller& controller) {
    QObject::connect(
        &controller, &Controller::Connecting, &controller,
        [this](connection::StepType step) {
          if (step != connection::kStepTcpCheck) return;
          std::unique_lock<std::mutex> lock(mutex_);
          if (!armed_) return;
          armed_ = false;
          reached_ = true;
          cv_.notify_all();
          cv_.wait_for(lock, 30s, [this] { return open_; });
        },
        Qt::DirectConnection);
  }
  void Arm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
    reached_ = false;
    open_ = false;
  }
  bool WaitReached() {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, 30s, [this] { return reached_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool armed_ = false;
  bool reached_ = false;
  bool open_ = false;
};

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
    testsupport::CrossThreadSpy safe(&controller, &Controller::RequestSafeCode);
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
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
    testsupport::CrossThreadSpy connected(&controller, &Controller::Connected);
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
    ASSERT_TRUE(controller.Connect(code, {}, {}));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    // The spy hears Connected on the policy's thread; the steps emitted before
    // it are queued to this thread and may still wait.
    QCoreApplication::processEvents();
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
    StepGate gate(controller);
    testsupport::CrossThreadSpy connected(&controller, &Controller::Connected);
    testsupport::CrossThreadSpy canceled(&controller, &Controller::Canceled);
    gate.Arm();
    ASSERT_TRUE(controller.Connect(code, {}, {}));
    ASSERT_TRUE(gate.WaitReached());
    gate.Open();  // the check (at least 250 ms) begins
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
    StepGate gate(controller);
    testsupport::CrossThreadSpy connected(&controller, &Controller::Connected);
    const size_t mismatches = testsupport::GrepOwnLog("connect policy dismatch, policy may be older").size();
    gate.Arm();
    ASSERT_TRUE(controller.Connect(wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385), {}, {}));
    ASSERT_TRUE(gate.WaitReached());
    // The first attempt is held at its TCP check while the second starts.
    ASSERT_TRUE(controller.Connect(wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382), {}, {}));
    gate.Open();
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

// A picked receiver reached by joining its hotspot: the last device is just
// what the Wi-Fi step reported.
TEST(ControllerConnectTest, HotspotJoinKeepsTheWifiStepsRecordAsTheLastDevice) {
  InApp([](Controller& controller) {
    testpeer::TestReceiver receiver(SafeModeReceiver(false));
    ASSERT_TRUE(receiver.Start());
    platform::wifi::ScopedClock clock(std::make_shared<platform::wifi::VirtualClock>());
    auto& sim = platform::wifi::SimulatedWifiEnvironment();
    sim.Reset();
    platform::wifi::SimulatedAp ap;
    ap.ssid = "Panel-7";
    ap.bssid = "a0:b1:c2:e4:f5:a6";
    ap.channel = {36, 2, 1};
    ap.pass_phrase = "pass-7";
    ap.remembered = true;
    sim.AddAp(ap);

    connection::DeviceInfo device;
    device.dev_name = "Panel";
    device.pin_code = "ABCDEF";
    device.discover_way = connection::kWifiBeacon;
    device.wifi_info = {"Panel-7", "pass-7", "a0:b1:c2:e4:f5:a6", "", 36, 2};
    device.ip_infos[0] = {receiver.Ip(), receiver.Port()};
    device.ip_infos[1] = {"127.0.0.1", testsupport::ClosedPort()};
    std::vector<int> steps;
    QObject::connect(&controller, &Controller::Connecting, &controller,
                     [&](connection::StepType step) { steps.push_back(static_cast<int>(step)); });
    testsupport::CrossThreadSpy beacon(&controller, &Controller::OnStartBeaconConnect);
    testsupport::CrossThreadSpy connected(&controller, &Controller::Connected);
    ASSERT_TRUE(controller.Connect(device));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    QCoreApplication::processEvents();  // the steps queued before Connected
    EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
    EXPECT_EQ(steps, (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(beacon.count(), 1);
    EXPECT_EQ(sim.Associates().size(), 1u);
    EXPECT_TRUE(DataCenter::GetConnectionData()->IsConnected());

    const connection::DeviceInfo last = controller.GetLastDeviceInfo();
    EXPECT_EQ(last.dev_name, "Panel");
    EXPECT_EQ(last.pin_code, "ABCDEF");
    EXPECT_EQ(last.wifi_info.ssid, "Panel-7");
    EXPECT_EQ(last.wifi_info.bssid, "a0:b1:c2:e4:f5:a6");
    EXPECT_EQ(last.wifi_info.password, "");
    EXPECT_EQ(last.wifi_info.channel, 0);
    EXPECT_EQ(last.discover_way, 0u);
    for (const auto& address : last.ip_infos) {
      EXPECT_EQ(address.ip, "");
      EXPECT_EQ(address.port, 0);
    }
    EXPECT_EQ(controller.GetLastConnectInfo().bssid, "a0:b1:c2:e4:f5:a6");
    controller.GetSdkObj()->Disconnect();
    sim.Reset();
  });
}

// Link codes resolved by the test cloud: a failure leaves the model
// unconnected; a resolved code connects and is recorded as a link code; a
// released SDK object leaves nothing to report.
TEST(ControllerConnectTest, LinkCodeConnectIsRecordedAsALinkCode) {
  InApp([](Controller& controller) {
    cloud_peer::TestCloud cloud;
    kvs::utils::CloudSettings settings = kvs::utils::GetCloudSettings();
    settings.token_base_url = cloud.BaseUrl();
    settings.link_code_base_url = cloud.BaseUrl();
    settings.ca_file.clear();
    kvs::utils::SetCloudSettings(settings);
    const char kInfoPath[] = "/center/v2/api/client/linkCode/info";
    cloud.SetReply("POST", "/api/pauth/token", 200,
                   R"({"access_token":"tok","token_type":"bearer","expires_in":0})");
    testpeer::TestReceiver receiver(SafeModeReceiver(true));
    ASSERT_TRUE(receiver.Start());
    ASSERT_EQ(receiver.Port(), 7382);
    testsupport::CrossThreadSpy connected(&controller, &Controller::Connected);

    cloud.SetReply("GET", kInfoPath, 200, R"({"code":400,"message":"linkCode 不存在","data":null})");
    ASSERT_TRUE(controller.Connect("LNK4827", {}, {}));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.at(0).at(0).toInt(), -108);
    EXPECT_FALSE(DataCenter::GetConnectionData()->IsConnected());

    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
    const nlohmann::json info = {{"code", 200},
                                 {"message", "ok"},
                                 {"data",
                                  {{"linkCode", "LNK4827"},
                                   {"meetingCode", "MC-1"},
                                   {"pubWispCode", "PUB-2"},
                                   {"priWispCode", code},
                                   {"properties", nlohmann::json::object()}}}};
    cloud.SetReply("GET", kInfoPath, 200, info.dump());
    ASSERT_TRUE(controller.Connect("LNK4827", {}, {}));
    ASSERT_TRUE(Pump([&] { return connected.count() == 2; }));
    EXPECT_EQ(connected.at(1).at(0).toInt(), 0);
    EXPECT_TRUE(DataCenter::GetConnectionData()->IsConnected());
    ConnectInfo last = controller.GetLastConnectInfo();
    EXPECT_EQ(last.code, "LNK4827");
    EXPECT_EQ(last.code_type, 1u);
    EXPECT_EQ(last.ip, "127.0.0.1");
    EXPECT_EQ(last.port, 7382);
    EXPECT_EQ(last.connect_way, 2u);
    EXPECT_EQ(last.ip_type, 0u);

    controller.GetSdkObj()->Disconnect();
    controller.ReleaseSdkObj();
    EXPECT_FALSE(controller.Connect("LNK4827", {}, {}));
    last = controller.GetLastConnectInfo();
    EXPECT_EQ(last.code, "");
    EXPECT_EQ(last.ip, "");
    EXPECT_EQ(last.port, 0);
    EXPECT_EQ(last.code_type, 0u);
  });
}

// Connect, Cancel and Connect again while the earlier attempts still run:
// only the last attempt is heard (and a thread sanitizer finds no race).
TEST(ControllerConnectTest, ConnectCancelConnectWhileAttemptsRun) {
  InApp([](Controller& controller) {
    testpeer::TestReceiver receiver(SafeModeReceiver(true));
    ASSERT_TRUE(receiver.Start());
    ASSERT_EQ(receiver.Port(), 7382);
    // 7385: a code port nobody listens on; its checks run until cancelled.
    const std::string closed = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
    const std::string open = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
    StepGate gate(controller);
    testsupport::CrossThreadSpy connected(&controller, &Controller::Connected);
    for (int round = 0; round < 3; ++round) {
      gate.Arm();
      ASSERT_TRUE(controller.Connect(closed, {}, {}));
      ASSERT_TRUE(gate.WaitReached());
      // Another thread's connect replaces the held attempt; once it runs on,
      // a cancel races both.
      std::thread other([&] { EXPECT_TRUE(controller.Connect(closed, {}, {})); });
      gate.Open();
      controller.Cancel();
      other.join();
      controller.Cancel();
    }
    const int before = connected.count();  // a cancelled attempt may have ended first
    ASSERT_TRUE(controller.Connect(open, {}, {}));
    ASSERT_TRUE(Pump([&] { return connected.count() > before; }));
    EXPECT_EQ(connected.at(before).at(0).toInt(), 0);
    EXPECT_EQ(controller.GetLastConnectInfo().code, open);
    // Older attempts are no longer heard.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(connected.count(), before + 1);
    controller.GetSdkObj()->Disconnect();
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
