// Connects by code to a receiver on a private-range address: each case runs
// in a child inside its own network namespace, where the receiver listens on
// 192.168.77.2 (on the namespace's dummy link) at the port of connect codes.
#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "event_report/event_report.h"
#include "orrin/utils/pincode/pincode.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/env_guard.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "utils/app_switches.h"
#include "wispcode/pin_handler.h"
#include "wispcode/pincode_v2.h"
#include "x11rig/xvfb_environment.h"

namespace {

// No inherited display is used: the mirroring case starts its own.
static auto* const kNoDisplay = ::testing::AddGlobalTestEnvironment(new x11rig::NoDisplayEnvironment);

using namespace std::chrono_literals;

constexpr char kReceiverIp[] = "192.168.77.2";
constexpr uint16_t kMarkCodePort = 7382;
constexpr int kSafeCode = 4321;

bool PumpEvents(const std::function<bool()>& pred, std::chrono::milliseconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The second-generation digit code of a private address (port 7382).
std::string V2Code(const std::string& ip) {
  return wispcode::v2::NumberCodeTable(6, true).At(wispcode::v2::PrivateIpCTable(true).IndexOf(ip) * 11 + 10);
}

testpeer::ReceiverConfig ReceiverOnPrivateAddress() {
  testpeer::ReceiverConfig config;
  config.listen_ip = kReceiverIp;
  config.ips = {kReceiverIp};
  config.port_range = {kMarkCodePort, kMarkCodePort};
  config.policy = "verification_code";
  config.verification_code = kSafeCode;
  config.safe_mode_code_key = true;
  return config;
}

// Index of the receiver's established session.
size_t Session(const testpeer::TestReceiver& receiver) {
  size_t session = receiver.Connections();
  for (size_t i = 0; i < receiver.Connections(); ++i) {
    if (receiver.Established(i)) session = i;
  }
  return session;
}

// The body runs in a namespace child with fresh settings, the receiver's
// address on the dummy link and an application.
void InNamespace(const std::function<void()>& body) {
  testsupport::TempDir dir("corvane-mark");
  const auto r = testsupport::RunInNamespaces({{"XDG_DATA_HOME", dir.path()}, {"HOME", dir.path()}}, [&] {
    const std::string added = testsupport::Shell(std::string("ip addr add ") + kReceiverIp + "/24 dev kvd0");
    ASSERT_EQ(added.rfind("ERR ", 0), std::string::npos) << added;
    int argc = 1;
    char name[] = "corvane_controller_mark_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    utils::InitCppMeteType();
    EventReport::Instance();  // made here, not on a pool thread
    body();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST(ControllerMarkTest, CodesReachTheReceiverOnItsPrivateAddress) {
  const std::string v1 = wispcode::Pin6Handler().GeneratePin(kReceiverIp, kMarkCodePort);
  const std::string v2 = V2Code(kReceiverIp);
  for (const std::string& code : {v1, v2}) {
    SCOPED_TRACE(code.size() == 6 && code == v1 ? "v1" : "v2");
    ASSERT_EQ(code.size(), 6u);
    const kvs::utils::AddressInfo decoded = kvs::utils::ParsePinCode(code);
    ASSERT_EQ(decoded.ip, kReceiverIp);
    ASSERT_EQ(decoded.port, kMarkCodePort);
    InNamespace([&] {
      testpeer::TestReceiver receiver(ReceiverOnPrivateAddress());
      ASSERT_TRUE(receiver.Start());
      ASSERT_EQ(receiver.Port(), kMarkCodePort);

      Controller controller("client-uuid", 0x1000000000);
      controller.InitService();
      // Every signal in the order raised.
      std::vector<std::string> heard;
      QObject::connect(&controller, &Controller::Connecting, &controller, [&](connection::StepType step) {
        heard.push_back("connecting " + std::to_string(static_cast<int>(step)));
      });
      QObject::connect(&controller, &Controller::RequestSafeCode, &controller, [&] {
        heard.push_back("safe code");
        controller.CheckSafeModeCode(kSafeCode);
      });
      QObject::connect(&controller, &Controller::Connected, &controller,
                       [&](int error) { heard.push_back("connected " + std::to_string(error)); });
      testsupport::CrossThreadSpy disconnected(&controller, &Controller::Disconnected);

      ASSERT_TRUE(controller.Connect(code, {}, {}));
      ASSERT_TRUE(PumpEvents([&] { return !heard.empty() && heard.back().rfind("connected", 0) == 0; }));
      EXPECT_EQ(heard, (std::vector<std::string>{"connecting 0", "connecting 1", "connecting 3", "safe code",
                                                 "connected 0"}));
      EXPECT_TRUE(DataCenter::GetConnectionData()->IsConnected());
      const ConnectInfo info = controller.GetLastConnectInfo();
      EXPECT_EQ(info.code, code);
      EXPECT_EQ(info.ip, kReceiverIp);
      EXPECT_EQ(info.port, kMarkCodePort);
      EXPECT_EQ(info.code_type, 0u);
      EXPECT_EQ(info.ip_type, 2u);

      // The receiver ends the session.
      const size_t session = Session(receiver);
      ASSERT_LT(session, receiver.Connections());
      receiver.Close(session);
      ASSERT_TRUE(PumpEvents([&] { return disconnected.count() == 1; }));
      EXPECT_FALSE(DataCenter::GetConnectionData()->IsConnected());
      controller.ReleaseSdkObj();
    });
  }
}

// Mirroring over that session, the screen an Xvfb started in the namespace.
TEST(ControllerMarkTest, MirroringReachesTheReceiverOnItsPrivateAddress) {
  const std::string code = wispcode::Pin6Handler().GeneratePin(kReceiverIp, kMarkCodePort);
  InNamespace([&] {
    x11rig::XvfbEnvironment xvfb;
    xvfb.SetUp();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
    testsupport::EnvGuard no_save("KVS_VIDEO_SAVE", std::nullopt);
    testpeer::ReceiverConfig config = ReceiverOnPrivateAddress();
    auto video_end = std::make_shared<testpeer::MirrorVideoServiceEnd>();
    config.services = {video_end};
    config.default_launch_answer = "";  // only the video end is launched
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    {
      Controller controller("client-uuid", 0x1000000000);
      controller.InitService();
      QObject::connect(&controller, &Controller::RequestSafeCode, &controller,
                       [&controller] { controller.CheckSafeModeCode(kSafeCode); });
      testsupport::CrossThreadSpy connected(&controller, &Controller::Connected);
      testsupport::CrossThreadSpy disconnected(&controller, &Controller::Disconnected);
      ASSERT_TRUE(controller.Connect(code, {}, {}));
      ASSERT_TRUE(PumpEvents([&] { return connected.count() == 1; }));
      ASSERT_EQ(connected.at(0).at(0).toInt(), 0);

      auto service = controller.GetScreenShareService();
      ASSERT_TRUE(service);
      testsupport::CrossThreadSpy started(service.get(), &ScreenShareService::Started);
      service->Start(0);
      ASSERT_TRUE(PumpEvents([&] { return started.count() == 1; }, 60s));
      ASSERT_TRUE(testsupport::WaitFor([&] { return video_end->Data().FrameCount() >= 3; }, 60s));
      service->Stop();
      size_t pictures = 0;
      for (const auto& frame : video_end->DecodeFrames()) pictures += frame.size();
      EXPECT_GE(pictures, 1u);

      const size_t session = Session(receiver);
      ASSERT_LT(session, receiver.Connections());
      receiver.Close(session);
      ASSERT_TRUE(PumpEvents([&] { return disconnected.count() == 1; }));
      controller.ReleaseSdkObj();
    }
    xvfb.TearDown();
  });
}

}  // namespace
