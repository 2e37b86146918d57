// The services that need a screen, under a private Xvfb: mirroring with x264
// and its statistics, a refusal at the receiver's approval end, remote
// control against the panel.
#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QUrl>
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
#include "debug_server/page_client.h"
#include "interrupt_dialog/about/about_dialog.h"
#include "moving_scene.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/remote_input_panel.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/env_guard.h"
#include "testsupport/wait.h"
#include "websocket_server/web_socket_server.h"
#include "x11rig/xvfb_environment.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void RegisterAppResources() { Q_INIT_RESOURCE(corvane_app); }

namespace {

static auto* const kControllerXvfb = x11rig::SharedXvfb();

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
  testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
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
    testsupport::CrossThreadSpy started(service.get(), &ScreenShareService::Started);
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

// Stands in for the browser: records the addresses the desktop services open.
class PageOpener : public QObject {
  Q_OBJECT

 public:
  PageOpener() { QDesktopServices::setUrlHandler("http", this, "Open"); }
  ~PageOpener() override { QDesktopServices::unsetUrlHandler("http"); }
  QStringList urls;

 public slots:
  void Open(const QUrl& url) { urls << url.toString(); }
};

// The debug page's view of a mirroring session: what its messages told it.
struct PageView {
  bool mirroring = false;
  int width = 0, height = 0;
  uint64_t frame_rate = 0, bitrate = 0;
  std::string encoder, capturer;

  void Read(const std::vector<std::string>& messages) {
    for (const std::string& text : messages) {
      const json m = json::parse(text, nullptr, false);
      if (!m.is_object() || !m.contains("type") || !m["type"].is_string()) continue;
      const std::string type = m["type"];
      if (type == "mirrorStatus") mirroring = m.value("isMirroring", false);
      if (type == "resolution") width = m.value("width", 0), height = m.value("height", 0);
      if (type == "frameRate") frame_rate = std::max<uint64_t>(frame_rate, m.value("frameRate", 0u));
      if (type == "bitrate") bitrate = std::max<uint64_t>(bitrate, m.value("bitrate", 0u));
      if (type == "encoder") encoder = m.value("name", "");
      if (type == "capturer") capturer = m.value("name", "");
    }
  }
  bool Complete() const {
    return mirroring && width > 0 && frame_rate > 0 && bitrate > 0 && !encoder.empty() && !capturer.empty();
  }
};

// The about dialog's hidden trigger opens the debug page while the controller
// is connected; mirroring then shows on the page (a websocket client).
TEST_F(MirrorTest, DebugPageOfTheAboutDialogFollowsTheMirroring) {
  apptest::InFreshDataFolder([](const std::string&) {
    int argc = 1;
    char name[] = "controller_x11_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    RegisterAppResources();
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    WebSocketServer::SetDefaultPort(0);
    PageOpener opener;

    scenetest::MovingScene scene(16ms, true);
    auto video_end = std::make_shared<testpeer::MirrorVideoServiceEnd>();
    auto receiver = StartReceiver({video_end});
    ASSERT_TRUE(receiver);
    QSharedPointer<Controller> controller(new Controller("client-uuid", ctltest::kFlags));
    controller->InitService();
    ASSERT_TRUE(ConnectTo(*controller, *receiver));

    AboutDialog dialog;
    dialog.SetPressWindowMs(500);
    dialog.SetPageDelayMs(10);
    dialog.SetController(controller);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* icon = dialog.findChild<QWidget*>("icon");
    ASSERT_TRUE(icon);
    for (int i = 0; i < 5; ++i) {
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(icon, &event);
      }
    }
    const auto servers = dialog.findChildren<WebSocketServer*>();
    ASSERT_EQ(servers.size(), 1);
    const uint16_t port = servers[0]->Port();
    ASSERT_TRUE(Pump([&] { return opener.urls.size() == 1; }));
    EXPECT_EQ(opener.urls[0], QString("http://127.0.0.1:%1/").arg(port));
    ASSERT_TRUE(controller->GetStatisticsService());

    auto client = wstest::OpenPage(port);
    wstest::PageClient& page = *client;
    ASSERT_TRUE(page.open()) << page.error();
    ASSERT_TRUE(Pump([&] { return !page.Messages().empty(); }));
    EXPECT_EQ(page.Messages()[0], "hello");

    auto service = controller->GetScreenShareService();
    ASSERT_TRUE(service);
    service->Start(0);
    PageView view;
    const bool complete = Pump([&] {
      view = PageView();
      view.Read(page.Messages());
      return view.Complete();
    }, 60s);
    std::string all;
    for (const std::string& m : page.Messages()) all += m + "\n";
    EXPECT_TRUE(complete) << all;
    EXPECT_TRUE(view.mirroring);
    EXPECT_EQ(view.width, 1920);
    EXPECT_EQ(view.height, 1080);
    EXPECT_GT(view.frame_rate, 0u);
    EXPECT_GT(view.bitrate, 0u);
    EXPECT_EQ(view.encoder, "X264");
    EXPECT_FALSE(view.capturer.empty());

    service->Stop();
    ASSERT_TRUE(Pump([&] { return !service->IsCasting(); }));
    dialog.hide();
    controller->ReleaseSdkObj();
  });
}

}  // namespace

#include "controller_x11_test.moc"
