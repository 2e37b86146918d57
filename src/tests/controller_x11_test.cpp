// The services that need a screen, under a private Xvfb: mirroring with x264
// and its statistics, a refusal at the receiver's approval end, remote
// control against the panel.
#include <QSignalSpy>
#include <QThread>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controller/controller.h"
#include "controller/remote_control_service.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "controller/statistics_service.h"
#include "controller_test_support.h"
#include "data_center/data_center.h"
#include "moving_scene.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/remote_input_panel.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"
#include "testsupport/env_guard.h"
#include "testsupport/wait.h"
#include "x11rig/xvfb_environment.h"

namespace {

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

using json = nlohmann::json;
using namespace std::chrono_literals;
using ctltest::InApp;
using ctltest::LogCount;
using ctltest::Pump;
using ctltest::ThreadRecorder;

// A receiver with only the given ends launched.
std::unique_ptr<testpeer::TestReceiver> StartReceiver(std::vector<std::shared_ptr<testpeer::ReceiverService>> ends) {
  testpeer::ReceiverConfig config;
  config.default_launch_answer = "";
  config.services = std::move(ends);
  auto receiver = std::make_unique<testpeer::TestReceiver>(config);
  return receiver->Start() ? std::move(receiver) : nullptr;
}

bool ConnectTo(Controller& controller, testpeer::TestReceiver& receiver) {
  auto sdk = controller.GetSdkObj();
  QSignalSpy connected(sdk.get(), &SdkObj::Connected);
  if (!sdk->Connect(receiver.Ip(), receiver.Port())) return false;
  return Pump([&] { return connected.count() == 1; }) && connected.at(0).at(0).toInt() == 0;
}

class MirrorTest : public ::testing::Test {
 protected:
  testsupport::EnvGuard x264_{"VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1"};
  testsupport::EnvGuard no_save_{"KVS_VIDEO_SAVE", std::nullopt};
};

TEST_F(MirrorTest, StartSendsDecodableFramesWithStatisticsThenStops) {
  InApp([](Controller& controller) {
    scenetest::MovingScene scene(16ms, true);
    auto video_end = std::make_shared<testpeer::MirrorVideoServiceEnd>();
    auto receiver = StartReceiver({video_end});
    ASSERT_TRUE(receiver);
    ASSERT_TRUE(ConnectTo(controller, *receiver));
    controller.GetSdkObj()->InitStatisticsService();
    auto stats = controller.GetStatisticsService();
    ASSERT_TRUE(stats);
    stats->Start();
    auto service = controller.GetScreenShareService();
    ASSERT_TRUE(service);

    // What main-thread receivers see, in delivery order.
    std::vector<std::string> order;
    std::vector<bool> mirroring_at;
    ThreadRecorder threads;
    auto note = [&](const std::string& what) {
      order.push_back(what);
      mirroring_at.push_back(DataCenter::GetMirrorData()->IsMirroring());
      threads.threads.push_back(QThread::currentThread());
    };
    QObject::connect(service.get(), &ScreenShareService::CreateVideosource, &controller, [&] { note("create"); });
    QObject::connect(service.get(), &ScreenShareService::Started, &controller, [&] { note("started"); });
    QObject::connect(service.get(), &ScreenShareService::Stopped, &controller, [&] { note("stopped"); });
    std::vector<uint32_t> rates, bitrates;
    std::vector<std::string> encoders;
    QObject::connect(stats.get(), &StatisticsService::SendFrameRateUpdate, &controller,
                     [&](uint rate) { rates.push_back(rate); });
    QObject::connect(stats.get(), &StatisticsService::BitrateUpdate, &controller,
                     [&](uint32_t value) { bitrates.push_back(value); });
    QObject::connect(stats.get(), &StatisticsService::EncoderChange, &controller,
                     [&](std::string name) { encoders.push_back(name); });

    service->Start(0);
    ASSERT_TRUE(Pump([&] { return order.size() >= 2; }, 60s));
    EXPECT_EQ(order[0], "create");
    EXPECT_EQ(order[1], "started");
    EXPECT_TRUE(mirroring_at[1]) << "the mirroring flag is set before Started is delivered";
    EXPECT_TRUE(service->IsCasting());

    // The moving scene runs at about 30 frames a second.
    ASSERT_TRUE(Pump([&] {
      bool fast = false;
      for (uint32_t r : rates) fast = fast || r >= 5;
      bool sent = false;
      for (uint32_t b : bitrates) sent = sent || b > 0;
      return fast && sent && !encoders.empty();
    }, 60s));
    EXPECT_EQ(encoders[0], "X264");
    for (uint32_t r : rates) EXPECT_LE(r, 60u) << "counted once";
    ASSERT_TRUE(testsupport::WaitFor([&] { return video_end->Data().FrameCount() >= 10; }, 60s));

    service->Stop();
    ASSERT_TRUE(Pump([&] { return order.size() == 3; }));
    EXPECT_EQ(order[2], "stopped");
    EXPECT_FALSE(mirroring_at[2]);
    EXPECT_FALSE(service->IsCasting());
    EXPECT_TRUE(threads.AllOnMain());

    const auto frames = video_end->DecodeFrames();
    size_t pictures = 0;
    for (const auto& frame : frames) {
      for (const auto& p : frame) {
        ++pictures;
        EXPECT_EQ(p.width, 1920);
        EXPECT_EQ(p.height, 1080);
      }
    }
    EXPECT_GE(pictures, 5u) << "H.264 decoded at the receiver";
    EXPECT_GE(pictures + 3, frames.size()) << "every frame decodes (the decoder may hold a few back)";
  });
}

TEST_F(MirrorTest, ARefusalAtTheApprovalEndIsRequestDenied) {
  InApp([](Controller& controller) {
    auto video_end = std::make_shared<testpeer::MirrorVideoServiceEnd>();
    auto audit = std::make_shared<testpeer::SessionAuditServer>();
    audit->Script(1, {json{{"id", 2}, {"authResult", false}}});
    auto receiver = StartReceiver({video_end, audit});
    ASSERT_TRUE(receiver);
    ASSERT_TRUE(ConnectTo(controller, *receiver));
    auto service = controller.GetScreenShareService();
    QSignalSpy started(service.get(), &ScreenShareService::Started);
    ThreadRecorder threads;
    QObject::connect(service.get(), &ScreenShareService::RequestDenied, &controller,
                     [&] { threads.threads.push_back(QThread::currentThread()); });
    service->Start(0);
    ASSERT_TRUE(Pump([&] { return threads.threads.size() == 1; }, 60s));
    EXPECT_TRUE(threads.AllOnMain());
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(DataCenter::GetMirrorData()->IsMirroring());
    EXPECT_EQ(audit->Requests().size(), 1u);
  });
}

TEST(RemoteControlServiceTest, StartedOnceThePanelAgreesAndTheTargetScreenIsNotSent) {
  InApp([](Controller& controller) {
    auto panel = std::make_shared<testpeer::RemoteInputPanel>();
    panel->SetStartAnswer(json{{"result", true}});
    auto receiver = StartReceiver({std::make_shared<testpeer::ServiceAdapter>(panel)});
    ASSERT_TRUE(receiver);
    ASSERT_TRUE(ConnectTo(controller, *receiver));
    auto service = controller.GetRemoteControlService();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->IsReceiverSupport());
    ThreadRecorder threads;
    QObject::connect(service.get(), &RemoteControlService::Started, &controller,
                     [&] { threads.threads.push_back(QThread::currentThread()); });
    service->Start();
    ASSERT_TRUE(Pump([&] { return threads.threads.size() == 1; }));
    EXPECT_TRUE(threads.AllOnMain());
    EXPECT_TRUE(service->HasStarted());
    ASSERT_TRUE(panel->WaitForMessage(0));

    const size_t lines = LogCount("Controller call SetTargetScreen");
    service->SetTargetScreen(5);
    EXPECT_EQ(LogCount("Controller call SetTargetScreen"), lines + 2);
    // Stop as a marker: the panel's next message is the stop request.
    service->Stop();
    ASSERT_TRUE(testsupport::WaitFor([&] { return panel->Messages().size() >= 2; }));
    const auto messages = panel->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].desc, "StartRequest");
    EXPECT_EQ(messages[1].desc, "StopRequest");
  });
}

}  // namespace
