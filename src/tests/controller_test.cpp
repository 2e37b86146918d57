// The controller over the SDK object: service readiness, the connection
// signals as they arrive from SDK threads, the release of the SDK object,
// and the thin services against the test receiver.
#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaType>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "controller_test_support.h"
#include "camera_device_fixture.h"
#include "controller/byod_client_service.h"
#include "controller/code_verify_client_service.h"
#include "controller/file_receiver_service.h"
#include "controller/file_sender_service.h"
#include "controller/controller.h"
#include "controller/remote_control_service.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "controller/statistics_service.h"
#include "data_center/data_center.h"
#include "device_info/protocol/device_info_offer.h"
#include "h264_fixture.h"
#include "icc_fixture.h"
#include "platform/color_profile.h"
#include "platform/display_list.h"
#include "receiver/byod_server.h"
#include "receiver/code_verify_panel.h"
#include "event_notify/receiver/event_notify_receiver.h"
#include "event_notify/sender/event_notify_sender.h"
#include "receiver/event_notify_end.h"
#include "receiver/file_transfer_host.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/test_receiver.h"
#include "request/request_context.h"
#include "test_camera_extension.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "virtual_device/video_frame.h"

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

using ctltest::InApp;
using ctltest::LogCount;
using ctltest::Pump;
using ctltest::ThreadRecorder;

std::vector<int> Classes(const testsupport::CrossThreadSpy& spy) {
  std::vector<int> out;
  for (const auto& args : spy.Records()) out.push_back(args.at(0).value<ServiceClass>());
  return out;
}

TEST(ControllerTest, InitServiceAnnouncesEachServiceBeforeItReturns) {
  InApp(
      [](Controller& controller) {
        testsupport::CrossThreadSpy ready(&controller, &Controller::ServiceInitSuccess);
        controller.InitService();
        EXPECT_EQ(Classes(ready), (std::vector<int>{0, 1, 7, 9, 5, 4, 6}));
        EXPECT_TRUE(controller.GetRemoteControlService());
        EXPECT_TRUE(controller.GetCodeVerifyClientService());

        EXPECT_FALSE(controller.GetStatisticsService());
        controller.GetSdkObj()->InitStatisticsService();
        EXPECT_EQ(Classes(ready), (std::vector<int>{0, 1, 7, 9, 5, 4, 6, 8}));
        EXPECT_TRUE(controller.GetStatisticsService());

        auto context = controller.GetContext();
        ASSERT_TRUE(context);
        EXPECT_EQ(context, controller.GetContext());
      },
      false);
}

TEST(ControllerTest, QueuedSignalTypesAreKnown) {
  InApp([](Controller&) {
    for (const char* name : {"ServiceClass", "BYODDeviceInfos", "BYODPreviewData", "BYODDataType",
                             "BYODVideoPreviewData", "BYODAudioPreviewData", "uintptr_t",
                             "FileReceiverService::FileInfos", "SpeakerInfos", "CameraInfos", "PtzMode", "PresetsInfos",
                             "PtzModeInfos", "MicInfos", "DevCtrlErr", "connection::StepType"}) {
      EXPECT_NE(QMetaType::type(name), 0) << name;
    }
  });
}

TEST(ControllerTest, SignalsInTheirOrder) {
  const QMetaObject& meta = Controller::staticMetaObject;
  std::vector<std::string> names;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod method = meta.method(i);
    if (method.methodType() == QMetaMethod::Signal) names.push_back(method.methodSignature().toStdString());
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                         "Connected(int)", "Disconnected()", "Connecting(connection::StepType)", "Canceled()",
                         "Error(int)", "RequestSafeCode()", "HeartBeatLostDurationChanged(uint32_t)",
                         "ConnectCheckNetwork(uint32_t,uint32_t)", "ServiceInitSuccess(ServiceClass)",
                         "OnStartBeaconConnect(connection::DeviceInfo)", "BeginReleaseSdkObj()"}));
}

// The connect flow emits these on its own threads: main-thread receivers get
// them queued, values intact.
TEST(ControllerTest, ConnectStepsAndBeaconDevicesArriveQueued) {
  InApp([](Controller& controller) {
    std::vector<connection::StepType> steps;
    std::vector<std::string> devices;
    ThreadRecorder threads;
    QObject::connect(&controller, &Controller::Connecting, &controller, [&](connection::StepType step) {
      steps.push_back(step);
      threads.threads.push_back(QThread::currentThread());
    });
    // The device record's type is registered by the queued connection.
    QObject::connect(
        &controller, &Controller::OnStartBeaconConnect, &controller,
        [&](const connection::DeviceInfo& device) {
          devices.push_back(device.dev_name + "/" + device.wifi_info.ssid);
          threads.threads.push_back(QThread::currentThread());
        },
        Qt::QueuedConnection);
    std::thread connect_thread([&] {
      emit controller.Connecting(connection::kStepStart);
      emit controller.Connecting(connection::kStepWifi);
      connection::DeviceInfo device;
      device.dev_name = "Room 4";
      device.wifi_info.ssid = "room-4-ap";
      emit controller.OnStartBeaconConnect(device);
    });
    connect_thread.join();
    EXPECT_TRUE(steps.empty()) << "delivered on the main thread, not the emitter's";
    ASSERT_TRUE(Pump([&] { return threads.threads.size() == 3; }));
    EXPECT_EQ(steps, (std::vector<connection::StepType>{connection::kStepStart, connection::kStepWifi}));
    EXPECT_EQ(devices, std::vector<std::string>{"Room 4/room-4-ap"});
    EXPECT_TRUE(threads.AllOnMain());
  });
}

TEST(ControllerTest, ConnectionSignalsArriveQueuedOnTheMainThread) {
  InApp([](Controller& controller) {
    testpeer::TestReceiver receiver;
    ASSERT_TRUE(receiver.Start());
    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    testsupport::CrossThreadSpy error(&controller, &Controller::Error);
    testsupport::CrossThreadSpy disconnected(&controller, &Controller::Disconnected);
    testsupport::CrossThreadSpy controller_connected(&controller, &Controller::Connected);
    ThreadRecorder threads;
    std::vector<bool> connected_when_delivered;
    QObject::connect(sdk.get(), &SdkObj::Connected, &controller, [&] { threads.threads.push_back(QThread::currentThread()); });
    QObject::connect(&controller, &Controller::Error, &controller, [&] { threads.threads.push_back(QThread::currentThread()); });
    QObject::connect(&controller, &Controller::Disconnected, &controller, [&] {
      threads.threads.push_back(QThread::currentThread());
      connected_when_delivered.push_back(DataCenter::GetConnectionData()->IsConnected());
    });
    DataCenter::GetConnectionData()->SetConnected(true);

    ASSERT_TRUE(sdk->Connect(receiver.Ip(), receiver.Port()));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
    EXPECT_EQ(LogCount("OnConnected error code 0"), 1u);
    EXPECT_EQ(LogCount("drivers has installed"), 0u);

    const size_t errors = LogCount("OnError error code -24");
    receiver.SendError(0, json{{"code", -24}});
    ASSERT_TRUE(Pump([&] { return disconnected.count() == 1; }));
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.at(0).at(0).toInt(), -24);
    EXPECT_EQ(LogCount("OnError error code -24"), errors + 1);
    EXPECT_EQ(connected_when_delivered, std::vector<bool>{false});
    EXPECT_EQ(controller_connected.count(), 0) << "the connect outcome is not re-emitted";
    EXPECT_TRUE(threads.AllOnMain());
    EXPECT_EQ(threads.threads.size(), 3u);
  });
}

TEST(ControllerTest, ErrorCodeFormOfDisconnectRaisesNothing) {
  InApp([](Controller& controller) {
    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy disconnected(sdk.get(), &SdkObj::Disconnected);
    ConnectListener listener(sdk.get());
    static_cast<kvs::IConnectListener&>(listener).OnDisconnected(std::make_error_code(std::errc::io_error));
    QCoreApplication::processEvents();
    EXPECT_EQ(disconnected.count(), 0);
    static_cast<kvs::IConnectListener&>(listener).OnDisconnected();
    EXPECT_EQ(disconnected.count(), 1);
  });
}

TEST(ControllerTest, SafeModeCodeIsAskedForThenConnects) {
  InApp([](Controller& controller) {
    testpeer::ReceiverConfig config;
    config.policy = "verification_code";
    config.verification_code = 4321;
    config.safe_mode_code_key = true;
    // The code is typed once the main thread has seen the request: slow
    // under sanitizers and load.
    config.receive_timeout = std::chrono::seconds(120);
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy safe(&controller, &Controller::RequestSafeCode);
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    sdk->SetSafeModeEnabled(true);
    std::thread connecting([&] { sdk->Connect(receiver.Ip(), receiver.Port()); });
    const bool asked = Pump([&] { return safe.count() == 1; }, 120s);
    if (asked) { EXPECT_TRUE(sdk->CheckSafeModeCode(4321)); }
    connecting.join();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
  });
}

TEST(ControllerTest, SilentRelayReportsAGrowingLostDuration) {
  InApp([](Controller& controller) {
    testpeer::ReceiverConfig config;
    config.udp_relay = true;
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    auto sdk = controller.GetSdkObj();
    sdk->SetHeartBeatTimeout(2);
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    testsupport::CrossThreadSpy lost(&controller, &Controller::HeartBeatLostDurationChanged);
    testsupport::CrossThreadSpy disconnected(&controller, &Controller::Disconnected);
    ASSERT_TRUE(sdk->Connect(receiver.Ip(), receiver.Port()));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    receiver.SetUdpSilent(0, true);
    ASSERT_TRUE(Pump([&] { return disconnected.count() == 1; }));
    ASSERT_GE(lost.count(), 1);
    for (int i = 1; i < lost.count(); ++i)
      EXPECT_GT(lost.at(i).at(0).value<uint32_t>(), lost.at(i - 1).at(0).value<uint32_t>());
  });
}

TEST(ControllerTest, CancelWithNothingRunningIsTrueAndCanceledOnce) {
  InApp([](Controller& controller) {
    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy canceled(sdk.get(), &SdkObj::Canceled);
    EXPECT_TRUE(sdk->Cancel());
    EXPECT_EQ(canceled.count(), 1);
  });
}

TEST(ControllerTest, ReleaseWaitsForTheHolderThenEmptiesEverything) {
  InApp([](Controller& controller) {
    testsupport::CrossThreadSpy begin(&controller, &Controller::BeginReleaseSdkObj);
    auto kept = controller.GetCodeVerifyClientService();
    ASSERT_TRUE(kept);
    std::atomic<bool> holding{false};
    std::atomic<bool> let_go{false};
    std::thread holder([&] {
      auto sdk = controller.GetSdkObj();
      holding = true;
      while (!let_go) std::this_thread::sleep_for(10ms);
    });
    ASSERT_TRUE(testsupport::WaitFor([&] { return holding.load(); }));
    std::atomic<bool> released{false};
    std::thread releaser([&] {
      controller.ReleaseSdkObj();
      released = true;
    });
    ASSERT_TRUE(testsupport::WaitFor([&] { return begin.count() == 1; }));
    EXPECT_FALSE(released.load()) << "returned while another thread held the SDK object";
    let_go = true;
    holder.join();
    releaser.join();
    EXPECT_TRUE(released.load());

    EXPECT_FALSE(controller.GetSdkObj());
    EXPECT_FALSE(controller.GetRemoteControlService());
    EXPECT_FALSE(controller.GetCodeVerifyClientService());
    testsupport::CrossThreadSpy ready(&controller, &Controller::ServiceInitSuccess);
    controller.InitService();
    EXPECT_EQ(ready.count(), 0);
    const size_t fails = LogCount("sdk_obj_ is null, AppendDeviceInfoProperty k v, fail");
    controller.AppendDeviceInfoProperty({"k", "v"});
    EXPECT_EQ(LogCount("sdk_obj_ is null, AppendDeviceInfoProperty k v, fail"), fails + 1);
    // The service outlives the SDK: its manager answers the defaults.
    EXPECT_EQ(kept->GetVerifyType(kvs::utils::CodeVerifyOpera::kBYOD), 255u);
    EXPECT_FALSE(kept->IsReceiverSupport());
  });
}

TEST(ControllerTest, ReleaseOverTheBoundLogsTheHolders) {
  InApp([](Controller& controller) {
    controller.SetReleaseWarnAfter(0ms);
    std::atomic<bool> let_go{false};
    const size_t before = LogCount("sdk_obj_ still held, use count 2");
    std::thread holder([&, sdk = controller.GetSdkObj()]() mutable {
      testsupport::WaitFor([&] { return LogCount("sdk_obj_ still held, use count 2") > before; });
      sdk.reset();
    });
    controller.ReleaseSdkObj();
    holder.join();
    EXPECT_GT(LogCount("sdk_obj_ still held, use count 2"), before);
    EXPECT_FALSE(controller.GetSdkObj());
  });
}

// A holder that never lets go holds up the release no longer than its
// bound: the object is left to it, the controller answers empty from then on.
TEST(ControllerTest, ReleaseGivesUpAtItsBound) {
  InApp([](Controller& controller) {
    controller.SetReleaseBound(300ms);
    std::atomic<bool> let_go{false};
    std::weak_ptr<SdkObj> weak = controller.GetSdkObj();
    std::thread holder([&, sdk = controller.GetSdkObj()]() mutable {
      while (!let_go) std::this_thread::sleep_for(10ms);
      sdk.reset();
    });
    const auto begin = std::chrono::steady_clock::now();
    controller.ReleaseSdkObj();
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_TRUE(controller.ReleaseTimedOut());
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 10s);
    EXPECT_FALSE(controller.GetSdkObj());
    EXPECT_GE(LogCount("left to its holders"), 1u);
    let_go = true;
    holder.join();
    // Never destroyed under a holder that may still use it.
    EXPECT_FALSE(weak.expired());
  });
}

TEST(ControllerTest, CodeVerifySignalsComeBeforeTheManagerAndTheCodeStaysOutOfTheLog) {
  InApp([](Controller& controller) {
    auto panel = std::make_shared<testpeer::CodeVerifyPanel>();
    panel->SetSetup(json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"byod", 1}}}});
    testpeer::ReceiverConfig config;
    config.services.push_back(panel);
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    auto service = controller.GetCodeVerifyClientService();
    ASSERT_TRUE(service);

    // No session yet: the manager answers false, the signal still came first.
    bool signalled_before_return = false;
    bool returned = false;
    QObject::connect(service.get(), &CodeVerifyClientService::ApplySignal, service.get(),
                     [&] { signalled_before_return = !returned; });
    EXPECT_FALSE(service->Apply(kvs::utils::CodeVerifyOpera::kBYOD));
    returned = true;
    EXPECT_TRUE(signalled_before_return);
    testsupport::CrossThreadSpy abandon(service.get(), &CodeVerifyClientService::AbandonSignal);
    service->Abandon();
    EXPECT_EQ(abandon.count(), 1);

    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    ASSERT_TRUE(sdk->Connect(receiver.Ip(), receiver.Port()));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    EXPECT_TRUE(service->IsReceiverSupport());
    EXPECT_EQ(service->GetLength(), 6);
    returned = false;
    ASSERT_TRUE(service->Apply(kvs::utils::CodeVerifyOpera::kBYOD));
    returned = true;
    EXPECT_TRUE(signalled_before_return);
    ASSERT_TRUE(panel->WaitForMessages(1));
    const std::string shown = " verification code of number " + std::to_string(panel->LastNumber()) + " received";
    ASSERT_TRUE(testsupport::WaitFor([&] { return LogCount(shown) > 0; }, 20s));

    testsupport::CrossThreadSpy checked(service.get(), &CodeVerifyClientService::Checked);
    ThreadRecorder threads;
    QObject::connect(service.get(), &CodeVerifyClientService::Checked, &controller,
                     [&] { threads.threads.push_back(QThread::currentThread()); });
    service->Check("482913");
    ASSERT_TRUE(Pump([&] { return checked.count() == 1; }));
    EXPECT_TRUE(checked.at(0).at(0).toBool());
    EXPECT_TRUE(threads.AllOnMain());
    EXPECT_GE(LogCount("Controller call Check ***"), 1u);
    EXPECT_TRUE(testsupport::GrepOwnLog("482913").empty());
  });
}

TEST(ControllerTest, RemoteControlIgnoresTheTargetScreen) {
  InApp([](Controller& controller) {
    auto service = controller.GetRemoteControlService();
    ASSERT_TRUE(service);
    const size_t entry = LogCount("Controller call SetTargetScreen");
    service->SetTargetScreen(5);
    EXPECT_EQ(LogCount("Controller call SetTargetScreen"), entry + 2);
    EXPECT_FALSE(service->HasStarted());
  });
}

}  // namespace

namespace {

std::string WriteRandom(const std::string& path, size_t size) {
  std::string data(size, '\0');
  std::mt19937 rng(static_cast<uint32_t>(size) + 3);
  for (auto& ch : data) ch = static_cast<char>(rng());
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A receiver hosting the file-transfer ends, connected through the SDK object.
struct FileRig {
  explicit FileRig(Controller& controller) : host(host_dir.path()) {
    testpeer::ReceiverConfig config;
    host.AddTo(config);
    receiver = std::make_unique<testpeer::TestReceiver>(config);
    EXPECT_TRUE(receiver->Start());
    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    EXPECT_TRUE(sdk->Connect(receiver->Ip(), receiver->Port()));
    ok = Pump([&] { return connected.count() == 1; }) && connected.at(0).at(0).toInt() == 0;
  }
  testsupport::TempDir host_dir{"ctl-ft-host"};
  testsupport::TempDir files{"ctl-ft-files"};
  testpeer::HostFileTransfer host;
  std::unique_ptr<testpeer::TestReceiver> receiver;
  bool ok = false;
};

TEST(FileServicesTest, SentFilesArriveIdenticalWithEverySignal) {
  InApp([](Controller& controller) {
    FileRig rig(controller);
    ASSERT_TRUE(rig.ok);
    auto service = controller.GetFileSenderService();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->IsReceiverSupport());
    const std::string a = WriteRandom(rig.files.path() + "/a.bin", 5 * 1024 * 1024);
    const std::string b = WriteRandom(rig.files.path() + "/b.bin", 0);
    std::vector<std::vector<std::string>> accepted;
    QObject::connect(service.get(), &FileSenderService::AcceptConfirmed, &controller,
                     [&](std::vector<std::string> paths) { accepted.push_back(paths); });
    testsupport::CrossThreadSpy started(service.get(), &FileSenderService::Started);
    testsupport::CrossThreadSpy progress(service.get(), &FileSenderService::ProgressUpdated);
    testsupport::CrossThreadSpy states(service.get(), &FileSenderService::StateChanged);
    testsupport::CrossThreadSpy stopped(service.get(), &FileSenderService::Stopped);
    ThreadRecorder threads;
    QObject::connect(service.get(), &FileSenderService::StateChanged, &controller,
                     [&] { threads.threads.push_back(QThread::currentThread()); });
    const std::string line = "Controller call SendFiles  " + a + "; " + b + ";";
    const size_t lines = LogCount(line);
    service->SendFiles({a, b});
    EXPECT_EQ(LogCount(line), lines + 1);
    ASSERT_TRUE(Pump([&] { return stopped.count() == 1; }));

    for (const auto& path : {a, b}) {
      SCOPED_TRACE(path);
      EXPECT_TRUE(ReadAll(rig.host_dir.path() + "/" + path.substr(path.rfind('/') + 1)) == ReadAll(path));
      int last_state = -1;
      for (const auto& args : states.Records())
        if (args.at(0).toString().toStdString() == path) last_state = args.at(1).toInt();
      EXPECT_EQ(last_state, 3);
      double last_progress = -1;
      for (const auto& args : progress.Records())
        if (args.at(0).toString().toStdString() == path) last_progress = args.at(1).toDouble();
      EXPECT_DOUBLE_EQ(last_progress, 1.0);
    }
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0], (std::vector<std::string>{a, b}));
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(threads.AllOnMain());
  });
}

TEST(FileServicesTest, OfferedFilesAreAcceptedIntoTheSaveFolder) {
  InApp([](Controller& controller) {
    FileRig rig(controller);
    ASSERT_TRUE(rig.ok);
    auto service = controller.GetFileReceiverService();
    ASSERT_TRUE(service);
    testsupport::TempDir save("ctl-ft-save");
    const std::string a = WriteRandom(rig.files.path() + "/a.bin", 4096);
    const std::string b = WriteRandom(rig.files.path() + "/b.bin", 0);
    testsupport::CrossThreadSpy offers(service.get(), &FileReceiverService::AcceptRequest);
    testsupport::CrossThreadSpy states(service.get(), &FileReceiverService::StateChanged);
    testsupport::CrossThreadSpy stopped(service.get(), &FileReceiverService::Stopped);
    rig.host.Sender().SendFiles("client-uuid", {a, b});
    ASSERT_TRUE(Pump([&] { return offers.count() == 1; }));
    const auto files = offers.at(0).at(0).value<FileReceiverService::FileInfos>();
    ASSERT_EQ(files.size(), 2u);
    service->SetSaveDir(save.path());
    service->Accept({files[0].file_path, files[1].file_path});
    ASSERT_TRUE(Pump([&] { return stopped.count() == 1; }));
    for (const auto& path : {a, b}) {
      SCOPED_TRACE(path);
      const std::string saved = save.path() + path.substr(path.rfind('/'));
      EXPECT_TRUE(ReadAll(saved) == ReadAll(path));
      int succeeded = 0;
      for (const auto& args : states.Records()) {
        if (args.at(0).toString().toStdString() != path || args.at(1).toInt() != 3) continue;
        ++succeeded;
        EXPECT_EQ(args.at(2).toString().toStdString(), saved);
      }
      EXPECT_EQ(succeeded, 1);
    }
    EXPECT_EQ(offers.count(), 1);
  });
}

kvs::utils::BYODDeviceInfo Device(uint64_t id, uint32_t type, const std::string& name) {
  kvs::utils::BYODDeviceInfo d;
  d.id = id;
  d.type = type;
  d.name = name;
  return d;
}

std::vector<uint64_t> Ids(const QVariant& list) {
  std::vector<uint64_t> ids;
  for (const auto& d : list.value<BYODDeviceInfos>()) ids.push_back(d.id);
  return ids;
}

TEST(ByodServiceTest, SharedDevicesAreDroppedByExactNameInEveryList) {
  InApp([](Controller& controller) {
    auto service = controller.GetBYODClientService();
    ASSERT_TRUE(service);
    testsupport::CrossThreadSpy lists(service.get(), &BYODClientService::DeviceListResponse);
    const std::vector<kvs::utils::BYODDeviceInfo> offered = {
        Device(1, 1, "Sharing Camera"), Device(2, 1, "Room Camera"), Device(3, 2, "Sharing Microphone"),
        Device(4, 1, "Sharing camera")};
    const size_t sized = LogCount("Controller call QueryDeviceList callback size 4");
    service->OnDeviceListChanged(offered);
    service->OnDeviceListChanged(offered);
    ASSERT_EQ(lists.count(), 2);
    EXPECT_EQ(Ids(lists.at(0).at(0)), (std::vector<uint64_t>{2, 4}));
    EXPECT_EQ(Ids(lists.at(1).at(0)), (std::vector<uint64_t>{2, 4}));
    EXPECT_EQ(LogCount("Controller call QueryDeviceList callback size 4"), sized + 2);
    service->OnDeviceListChanged({});
    ASSERT_EQ(lists.count(), 3);
    EXPECT_TRUE(Ids(lists.at(2).at(0)).empty());

    // No session: the manager's empty list, before QueryDeviceList returns.
    service->QueryDeviceList();
    ASSERT_EQ(lists.count(), 4);
    EXPECT_TRUE(Ids(lists.at(3).at(0)).empty());
  });
}

TEST(ByodServiceTest, DeviceEventsPrintALineThenSignal) {
  InApp([](Controller& controller) {
    auto service = controller.GetBYODClientService();
    ASSERT_TRUE(service);
    testsupport::CrossThreadSpy started(service.get(), &BYODClientService::Started);
    testsupport::CrossThreadSpy stoped(service.get(), &BYODClientService::Stoped);
    testsupport::CrossThreadSpy errored(service.get(), &BYODClientService::Errored);
    ::testing::internal::CaptureStdout();
    service->OnStarted(uint64_t{2});
    service->OnStopped(uint64_t{2});
    service->OnError(uint64_t{5}, 8);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("OnStarted : 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("OnStoped : 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("OnError : 5 8\n"), std::string::npos) << out;
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).value<uintptr_t>(), 2u);
    EXPECT_EQ(stoped.count(), 1);
    ASSERT_EQ(errored.count(), 1);
    EXPECT_EQ(errored.at(0).at(0).value<uintptr_t>(), 5u);
    EXPECT_EQ(errored.at(0).at(1).toInt(), 8);
  });
}

// Each queued receiver gets the same frame object, never a copy.
TEST(ByodServiceTest, PreviewFramesTravelByPointer) {
  InApp([](Controller& controller) {
    auto service = controller.GetBYODClientService();
    ASSERT_TRUE(service);
    std::vector<virtual_device::IVideoFrame*> first, second;
    QObject receiver_a, receiver_b;
    QObject::connect(service.get(), &BYODClientService::CameraPreviewDataUpdate, &receiver_a,
                     [&](BYODVideoPreviewData f) { first.push_back(f.get()); }, Qt::QueuedConnection);
    QObject::connect(service.get(), &BYODClientService::CameraPreviewDataUpdate, &receiver_b,
                     [&](BYODVideoPreviewData f) { second.push_back(f.get()); }, Qt::QueuedConnection);
    auto frame = std::shared_ptr<virtual_device::IVideoFrame>(
        reinterpret_cast<virtual_device::IVideoFrame*>(new char[64]), [](virtual_device::IVideoFrame* p) {
          delete[] reinterpret_cast<char*>(p);
        });
    std::thread sdk_thread([&] { service->OnCameraDataUpdate(frame); });
    sdk_thread.join();
    ASSERT_TRUE(Pump([&] { return first.size() == 1 && second.size() == 1; }));
    EXPECT_EQ(first[0], frame.get());
    EXPECT_EQ(second[0], frame.get());
  });
}

}  // namespace

namespace {

kvs::ScreenInfo Screen(const std::string& name, int32_t w, int32_t h, bool is_default) {
  kvs::ScreenInfo s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.is_default = is_default;
  return s;
}

// The size of the display the virtual display opened as.
std::pair<int32_t, int32_t> OpenedSize(ScreenShareService& service) {
  unsigned long id = 0;
  if (!service.OpenVirtualDisplay(true, id)) return {-1, -1};
  std::pair<int32_t, int32_t> size{0, 0};
  for (const auto& d : platform::DisplayList::Get()->Displays())
    if (d.id == id) size = {d.width, d.height};
  service.OpenVirtualDisplay(false, id);
  return size;
}

TEST(ScreenShareServiceTest, VirtualDisplaySizeFollowsTheReceiversDefaultScreen) {
  struct Case {
    const char* what;
    std::vector<kvs::ScreenInfo> screens;
    int32_t width;
    std::string line;
    bool open = false;
  };
  const std::vector<Case> cases = {
      {"21:9 default", {Screen("A", 1920, 1080, false), Screen("B", 3440, 1440, true)}, 3360,
       "SetVirtualDisplayResolution, receiver screen = (3440,1440), virtual screen = (3360,1440)", true},
      {"2560x1080", {Screen("A", 2560, 1080, true)}, 3360,
       "SetVirtualDisplayResolution, receiver screen = (2560,1080), virtual screen = (3360,1440)"},
      {"16:9", {Screen("A", 1920, 1080, true)}, 2560,
       "SetVirtualDisplayResolution, receiver screen = (1920,1080), virtual screen = (2560,1440)"},
      {"no default: the first", {Screen("A", 3440, 1440, false), Screen("B", 1920, 1080, false)}, 3360,
       "SetVirtualDisplayResolution, receiver screen = (3440,1440), virtual screen = (3360,1440)"},
      {"zero width", {Screen("A", 0, 1080, true)}, 2560, "receiver default screen size error(0,1080)", true},
  };
  InApp([&](Controller& controller) {
    auto old = platform::DisplayList::Set(std::make_shared<platform::SimulatedDisplayList>());
    auto service = controller.GetScreenShareService();
    ASSERT_TRUE(service);
    EXPECT_EQ(OpenedSize(*service), (std::pair<int32_t, int32_t>{2560, 1440}));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      service->OnNotifyReceiverScreenInfo({"A", "B"}, "A", "");
      const size_t lines = LogCount(c.line);
      service->OnNotifyReceiverExtraScreenInfo(c.screens);
      EXPECT_EQ(LogCount(c.line), lines + 1);
      // Each open takes seconds here; the log line already names the size.
      if (c.open) { EXPECT_EQ(OpenedSize(*service), (std::pair<int32_t, int32_t>{c.width, 1440})); }
    }
    // A list without sizes puts the display back.
    service->OnNotifyReceiverScreenInfo({"A"}, "A", "");
    EXPECT_EQ(OpenedSize(*service), (std::pair<int32_t, int32_t>{2560, 1440}));
    platform::DisplayList::Set(old);
  });
}

TEST(ScreenShareServiceTest, ListIsSignalledAndTheReportedScreenIsNotChosenAgain) {
  InApp([](Controller& controller) {
    testpeer::EventNotifyHost host;
    struct Inbox : vexa::notify::EventNotifyReceiver::IListener {
      void OnRecvEvent(const std::string&, const std::string& event) override {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
      }
      std::vector<std::string> Events() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
      }
      std::mutex mutex;
      std::vector<std::string> events;
    };
    auto inbox = std::make_shared<Inbox>();
    host.Receiver().Subscribe("ChooseScreen", inbox);
    testpeer::ReceiverConfig config;
    host.AddTo(config);
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    ASSERT_TRUE(sdk->Connect(receiver.Ip(), receiver.Port()));
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));

    auto service = controller.GetScreenShareService();
    testsupport::CrossThreadSpy lists(service.get(), &ScreenShareService::NotifyReceiverScreenInfo);
    service->OnNotifyReceiverScreenInfo({"A", "B"}, "A", "");
    ASSERT_EQ(lists.count(), 1);
    EXPECT_EQ(lists.at(0).at(0).toStringList(), QStringList({"A", "B"}));
    EXPECT_EQ(lists.at(0).at(1).toString(), "A");
    EXPECT_EQ(lists.at(0).at(2).toString(), "");
    service->ChooseScreen("A");
    service->NotifyRemoteScreenNameVisible(true);  // a marker: what came before it was sent first
    service->ChooseScreen("A");
    ASSERT_TRUE(testsupport::WaitFor([&] { return inbox->Events().size() == 2; }, 20s));
    EXPECT_EQ(inbox->Events()[0], R"({"msgType":"showScreenName"})");
    EXPECT_EQ(inbox->Events()[1], R"({"chooseScreenName":"A","msgType":"chooseScreen"})");
  });
}

TEST(ScreenShareServiceTest, WithoutManagerRequestsAnswerTheirDefaults) {
  InApp([](Controller&) {
    ScreenShareService service;
    unsigned long id = 77;
    EXPECT_FALSE(service.OpenVirtualDisplay(true, id));
    EXPECT_EQ(id, 77u);
    EXPECT_FALSE(service.IsCasting());
    EXPECT_FALSE(service.SetSessionAudit(true));
    EXPECT_FALSE(service.GetVideoContent());
    const size_t lines = LogCount("Controller call SetVideoContent nullptr");
    service.SetVideoContent(nullptr);
    EXPECT_EQ(LogCount("Controller call SetVideoContent nullptr"), lines + 1);
    service.ChooseScreen("A");
    service.SetAspectRatioMode(0);
  });
}

TEST(ScreenShareServiceTest, StartedAndStoppedSetTheMirroringFlagFirst) {
  InApp([](Controller& controller) {
    auto service = controller.GetScreenShareService();
    std::vector<bool> at_started, at_stopped;
    QObject::connect(service.get(), &ScreenShareService::Started, &controller,
                     [&] { at_started.push_back(DataCenter::GetMirrorData()->IsMirroring()); });
    QObject::connect(service.get(), &ScreenShareService::Stopped, &controller,
                     [&] { at_stopped.push_back(DataCenter::GetMirrorData()->IsMirroring()); });
    std::thread sdk_thread([&] {
      service->OnStarted();
      service->OnStopped();
    });
    sdk_thread.join();
    ASSERT_TRUE(Pump([&] { return at_started.size() == 1 && at_stopped.size() == 1; }));
    // Both flags were set before either delivery; the last one is off.
    EXPECT_FALSE(at_started[0]);
    EXPECT_FALSE(at_stopped[0]);
    testsupport::CrossThreadSpy denied(service.get(), &ScreenShareService::RequestDenied);
    testsupport::CrossThreadSpy created(service.get(), &ScreenShareService::CreateVideosource);
    service->OnDenied(kvs::utils::DeniedReasonCode{});
    service->BeforeCreateVideoSource();
    EXPECT_EQ(denied.count(), 1);
    EXPECT_EQ(created.count(), 1);
  });
}

// Screen lists on an SDK thread while the main thread chooses screens and
// modes: the shared screen state is handed over under its lock, and once the
// threads are done it is what the SDK thread's last list set.
TEST(ScreenShareServiceTest, ScreenStateIsSharedSafelyWithSdkThreads) {
  InApp([](Controller& controller) {
    auto old = platform::DisplayList::Set(std::make_shared<platform::SimulatedDisplayList>());
    auto service = controller.GetScreenShareService();
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread sdk_thread([&] {
      while (!stop) {
        service->OnNotifyReceiverScreenInfo({"A", "B"}, "A", "B");
        service->OnNotifyReceiverExtraScreenInfo({Screen("A", 3440, 1440, true)});
        ++rounds;
        std::this_thread::sleep_for(10ms);
      }
    });
    for (int i = 0; i < 50; ++i) {
      service->ChooseScreen(i % 2 ? "A" : "B");
      service->SetAspectRatioMode(0);
      std::this_thread::sleep_for(2ms);
    }
    // A whole round begun after the main thread's last change.
    const int seen = rounds;
    const bool later_round = testsupport::WaitFor([&] { return rounds >= seen + 2; });
    stop = true;
    sdk_thread.join();
    ASSERT_TRUE(later_round);

    // An ultra-wide receiver: the aspect ratio is kept whatever is asked.
    const std::string keep = "Change sink option, option: 0, enabled: true";
    const size_t kept = LogCount(keep);
    service->SetAspectRatioMode(0);
    EXPECT_EQ(LogCount(keep), kept + 1);
    // "B" is the screen the receiver reported: choosing it sends nothing
    // (without a session a send only logs its failure).
    const std::string sent = "session id is null, send message fail";
    const size_t sends = LogCount(sent);
    service->ChooseScreen("B");
    EXPECT_EQ(LogCount(sent), sends);
    service->ChooseScreen("A");
    EXPECT_EQ(LogCount(sent), sends + 1);
    EXPECT_EQ(OpenedSize(*service), (std::pair<int32_t, int32_t>{3360, 1440}));
    platform::DisplayList::Set(old);
  });
}

}  // namespace

namespace {

// A receiver running the device-information offer on its executor, besides
// any other ends.
struct InfoReceiver {
  explicit InfoReceiver(testpeer::ReceiverConfig config = {}) {
    executor = std::make_shared<vexa::v1::Executor>("Receiver");
    offer = std::make_shared<vexa::info::DeviceInfoOffer>(executor);
    config.executor = executor;
    config.services.push_back(std::make_shared<testpeer::ServiceAdapter>(offer));
    receiver = std::make_unique<testpeer::TestReceiver>(std::move(config));
    started = receiver->Start();
  }
  ~InfoReceiver() {
    receiver.reset();
    offer.reset();
  }
  std::shared_ptr<vexa::v1::Executor> executor;
  std::shared_ptr<vexa::info::DeviceInfoOffer> offer;
  std::unique_ptr<testpeer::TestReceiver> receiver;
  bool started = false;
};

bool ConnectTo(Controller& controller, testpeer::TestReceiver& receiver) {
  auto sdk = controller.GetSdkObj();
  testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
  if (!sdk->Connect(receiver.Ip(), receiver.Port())) return false;
  return Pump([&] { return connected.count() == 1; }) && connected.at(0).at(0).toInt() == 0;
}

TEST(ControllerTest, TheNextHandshakeOffersEveryService) {
  InApp([](Controller& controller) {
    testpeer::TestReceiver receiver;
    ASSERT_TRUE(receiver.Start());
    ASSERT_TRUE(ConnectTo(controller, receiver));
    std::vector<std::string> ids;
    const json request = receiver.Request(0);
    for (const auto& service : request["servicesInfo"]) ids.push_back(service.value("id", ""));
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> expected = {"event_notify.s",         "event_notify.r",       "video_mirror.c",
                                         "audio_mirror.c",         "session_audit.client", "remote_input.r",
                                         "file_transfer.receiver", "file_transfer.sender", "byod.client",
                                         "code_verify.client",     "device_control.client", "device_info_offer"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
  });
}

// The main display's colour profile names the client at the receiver.
TEST(ControllerTest, IccNameReachesTheReceiver) {
  struct Case {
    const char* what;
    std::string file;  // empty: no profile
    std::wstring description;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"description", "display.icc", L"Test RGB", "Test RGB"},
      {"empty description", "empty-desc.icc", L"", "empty-desc.icc"},
      {"no profile", "", L"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir("ctl-icc");
    ctltest::AppOptions options;
    options.before_controller = [&] {
      auto displays = std::make_shared<platform::SimulatedDisplayList>();
      platform::DisplayInfo main;
      main.id = 7;
      main.width = 1920;
      main.height = 1080;
      displays->Add(main);
      platform::DisplayList::Set(displays);
      auto profiles = std::make_shared<platform::SimulatedColorProfiles>();
      if (!c.file.empty()) {
        const std::string path = dir.path() + "/" + c.file;
        apptest::WriteFile(path, apptest::MakeProfile(c.description));
        profiles->SetPath(7, path);
      }
      platform::ColorProfiles::Set(profiles);
    };
    InApp(
        [&](Controller& controller) {
          InfoReceiver r;
          ASSERT_TRUE(r.started);
          ASSERT_TRUE(ConnectTo(controller, *r.receiver));
          ASSERT_TRUE(testsupport::WaitFor([&] { return r.offer->GetRemoteProperties("client-uuid").count("iccName"); }));
          EXPECT_EQ(r.offer->GetRemoteProperties("client-uuid").at("iccName"), c.expected);
        },
        options);
  }
}

// The inbox of the receiver's event end for "ChooseScreen" events.
struct ScreenInbox : vexa::notify::EventNotifyReceiver::IListener {
  void OnRecvEvent(const std::string& session, const std::string& event) override {
    std::lock_guard<std::mutex> lock(mutex);
    sessions.push_back(session);
    events.push_back(event);
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex);
    return events;
  }
  std::string Session() {
    std::lock_guard<std::mutex> lock(mutex);
    return sessions.empty() ? "" : sessions.front();
  }
  std::mutex mutex;
  std::vector<std::string> sessions, events;
};

std::vector<json> AspectRatioNotices(testpeer::MirrorVideoServiceEnd& end) {
  std::vector<json> out;
  for (const auto& m : end.Messages())
    if (m.id == 4) out.push_back(m.content);
  return out;
}

// Screen lists from the receiver's event end reach the service; the
// reported screen is not chosen again; an ultra-wide default screen keeps
// the aspect ratio at the video end until a list without sizes comes.
TEST(ScreenShareServiceTest, ReceiverScreenListsDriveChoiceAndAspectRatio) {
  InApp([](Controller& controller) {
    testpeer::EventNotifyHost host;
    auto inbox = std::make_shared<ScreenInbox>();
    host.Receiver().Subscribe("ChooseScreen", inbox);
    auto video_end = std::make_shared<testpeer::MirrorVideoServiceEnd>();
    testpeer::ReceiverConfig config;
    config.services.push_back(video_end);
    host.AddTo(config);
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    ASSERT_TRUE(ConnectTo(controller, receiver));
    auto service = controller.GetScreenShareService();
    ASSERT_TRUE(service);
    // A first event tells the receiver's end our session.
    service->NotifyRemoteScreenNameVisible(true);
    ASSERT_TRUE(testsupport::WaitFor([&] { return inbox->Events().size() == 1; }, 20s));

    testsupport::CrossThreadSpy lists(service.get(), &ScreenShareService::NotifyReceiverScreenInfo);
    ThreadRecorder threads;
    QObject::connect(service.get(), &ScreenShareService::NotifyReceiverScreenInfo, &controller,
                     [&] { threads.threads.push_back(QThread::currentThread()); });
    const std::string sized_line =
        "SetVirtualDisplayResolution, receiver screen = (3440,1440), virtual screen = (3360,1440)";
    const size_t sized = LogCount(sized_line);
    const std::string wide =
        R"({"msgType":"screenList","screenNames":["A","B"],"defaultScreen":"A","currentScreen":"",)"
        R"("screenInfos":[{"screenName":"A","width":3440,"height":1440},{"screenName":"B","width":1920,"height":1080}]})";
    ASSERT_TRUE(host.Sender().SendEvent(inbox->Session(), "ChooseScreen", wide));
    ASSERT_TRUE(Pump([&] { return lists.count() == 1 && LogCount(sized_line) > sized; }));
    EXPECT_EQ(lists.at(0).at(0).toStringList(), QStringList({"A", "B"}));
    EXPECT_EQ(lists.at(0).at(1).toString(), "A");
    EXPECT_EQ(lists.at(0).at(2).toString(), "");
    EXPECT_TRUE(threads.AllOnMain());

    service->ChooseScreen("A");
    service->NotifyRemoteScreenNameVisible(false);  // a marker: what came before it went first
    service->ChooseScreen("A");
    ASSERT_TRUE(testsupport::WaitFor([&] { return inbox->Events().size() == 3; }, 20s));
    EXPECT_EQ(inbox->Events()[1], R"({"msgType":"hideScreenName"})");
    EXPECT_EQ(inbox->Events()[2], R"({"chooseScreenName":"A","msgType":"chooseScreen"})");

    service->SetAspectRatioMode(0);
    ASSERT_TRUE(testsupport::WaitFor([&] { return AspectRatioNotices(*video_end).size() == 1; }, 20s));
    EXPECT_EQ(AspectRatioNotices(*video_end)[0], (json{{"keepAspectRatio", true}}));

    const std::string plain = R"({"msgType":"screenList","screenNames":["A"],"defaultScreen":"A","currentScreen":"A"})";
    ASSERT_TRUE(host.Sender().SendEvent(inbox->Session(), "ChooseScreen", plain));
    ASSERT_TRUE(Pump([&] { return lists.count() == 2; }));
    service->SetAspectRatioMode(0);
    ASSERT_TRUE(testsupport::WaitFor([&] { return AspectRatioNotices(*video_end).size() == 2; }, 20s));
    EXPECT_EQ(AspectRatioNotices(*video_end)[1], (json{{"keepAspectRatio", false}}));
  });
}

}  // namespace

namespace {

json ByodMode(const char* codec) {
  return json{{"resolution", {{"width", 1280}, {"height", 720}}}, {"maxFps", 30}, {"codec", codec}, {"pixelFormat", "NV12"}};
}

json ByodDevice(uint64_t id, int type, const std::string& name) {
  return json{{"id", id}, {"type", type}, {"name", name}, {"default", false}, {"inUse", false}};
}

// The receiver's devices: the SDK's own shared camera and microphone, two
// room cameras, and camera 5 without an H.264 mode (the transport reads
// codec names case-blind, so "H264" would pass as "h264").
json ByodDevices(bool with_five) {
  json list = json::array({ByodDevice(1, 1, "Sharing Camera"), ByodDevice(2, 1, "Room Camera"),
                           ByodDevice(3, 2, "Sharing Microphone"), ByodDevice(4, 1, "Sharing camera")});
  if (with_five) list.push_back(ByodDevice(5, 1, "camera 5"));
  return list;
}

json ByodCapabilities() {
  json caps = json::array();
  for (int id : {1, 2, 4}) caps.push_back({{"id", id}, {"capabilities", json::array({ByodMode("h264")})}});
  caps.push_back({{"id", 5}, {"capabilities", json::array({ByodMode("h265")})}});
  return caps;
}

// The computer's camera side: an application bundle with a camera extension
// and the extension itself, which the virtual camera feeds.
struct CameraRig {
  CameraRig() {
    computer.MakeExtensionsFolder();
    computer.AddCameraExtension();
    testpeer::TestCameraExtension::Options options;
    options.displayName = camtest::kDisplayName;
    options.queueCapacity = 64;
    options.recordPlanes = false;
    extension = std::make_unique<testpeer::TestCameraExtension>(options);
  }
  camtest::CameraComputer computer;
  std::unique_ptr<testpeer::TestCameraExtension> extension;
};

TEST(ByodServiceTest, AgainstTheReceiversServer) {
  std::unique_ptr<CameraRig> rig;
  ctltest::AppOptions options;
  options.before_controller = [&] { rig = std::make_unique<CameraRig>(); };
  InApp(
      [&](Controller& controller) {
        auto server = std::make_shared<testpeer::ByodServer>();
        server->SetDevices(ByodDevices(true), ByodCapabilities());
        server->SetStartReply(2, json{{"resultType", 0}, {"deviceSessionSeq", 3}});
        h264fixture::Options units;
        units.width = 1280;
        units.height = 720;
        units.frames = 20;  // more than the previews waited for; the server sends each once
        server->SetCameraUnits(h264fixture::Encode(units).accessUnits);
        testpeer::ReceiverConfig config;
        config.crypto_method = std::string("aes-128-ctr-pkcs7");
        config.services.push_back(server);
        auto receiver = std::make_unique<testpeer::TestReceiver>(config);
        ASSERT_TRUE(receiver->Start());
        auto service = controller.GetBYODClientService();
        ASSERT_TRUE(service);
        testsupport::CrossThreadSpy lists(service.get(), &BYODClientService::DeviceListResponse);
        // What reaches a main-thread receiver (the spy records on the SDK thread).
        std::vector<std::vector<uint64_t>> delivered;
        ThreadRecorder threads;
        QObject::connect(service.get(), &BYODClientService::DeviceListResponse, &controller,
                         [&](const BYODDeviceInfos& devices) {
                           std::vector<uint64_t> ids;
                           for (const auto& d : devices) ids.push_back(d.id);
                           delivered.push_back(ids);
                           threads.threads.push_back(QThread::currentThread());
                         });
        ASSERT_TRUE(ConnectTo(controller, *receiver));
        // The list the server sends at the start is not filtered by the SDK.
        ASSERT_TRUE(Pump([&] { return delivered.size() == 1; }));
        EXPECT_EQ(delivered[0], (std::vector<uint64_t>{2, 4, 5}));
        EXPECT_TRUE(service->IsReceiverSupport());

        // A query: the SDK drops camera 5, the service the shared devices;
        // the list is out before the call returns.
        const size_t sized = LogCount("Controller call QueryDeviceList callback size 4");
        const int emitted = lists.count();
        service->QueryDeviceList();
        ASSERT_EQ(lists.count(), emitted + 1);
        EXPECT_EQ(Ids(lists.at(emitted).at(0)), (std::vector<uint64_t>{2, 4}));
        EXPECT_EQ(LogCount("Controller call QueryDeviceList callback size 4"), sized + 1);

        testsupport::CrossThreadSpy started(service.get(), &BYODClientService::Started);
        testsupport::CrossThreadSpy stoped(service.get(), &BYODClientService::Stoped);
        testsupport::CrossThreadSpy errored(service.get(), &BYODClientService::Errored);
        std::vector<virtual_device::IVideoFrame*> first, second;
        QObject receiver_a, receiver_b;
        QObject::connect(service.get(), &BYODClientService::CameraPreviewDataUpdate, &receiver_a,
                         [&](BYODVideoPreviewData f) { first.push_back(f.get()); });
        QObject::connect(service.get(), &BYODClientService::CameraPreviewDataUpdate, &receiver_b,
                         [&](BYODVideoPreviewData f) { second.push_back(f.get()); });
        ::testing::internal::CaptureStdout();
        service->Start(5);
        const bool five_failed = Pump([&] { return errored.count() == 1; });
        service->SetEnablePreviewData(true);
        service->Start(2);
        const bool two_started = Pump([&] { return started.count() == 1; });
        const bool previews = two_started && Pump([&] { return first.size() >= 5 && second.size() >= 5; });
        service->Stop(2);
        const bool two_stopped = Pump([&] { return stoped.count() == 1; });
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(five_failed);
        EXPECT_EQ(errored.at(0).at(0).value<uintptr_t>(), 5u);
        EXPECT_EQ(errored.at(0).at(1).toInt(), 8);
        EXPECT_NE(out.find("OnError : 5 8\n"), std::string::npos) << out;
        ASSERT_TRUE(two_started);
        EXPECT_EQ(started.at(0).at(0).value<uintptr_t>(), 2u);
        EXPECT_NE(out.find("OnStarted : 2\n"), std::string::npos) << out;
        ASSERT_TRUE(previews);
        for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) EXPECT_EQ(first[i], second[i]) << i;
        ASSERT_TRUE(two_stopped);
        EXPECT_EQ(stoped.at(0).at(0).value<uintptr_t>(), 2u);
        EXPECT_NE(out.find("OnStoped : 2\n"), std::string::npos) << out;

        // Change notices, each filtered, on the main thread. (The transport
        // drops a notice equal to the last one, so each differs.)
        const size_t before = delivered.size();
        server->Send(0, 202, {{"deviceList", ByodDevices(false)}});
        ASSERT_TRUE(Pump([&] { return delivered.size() == before + 1; }));
        server->Send(0, 202, {{"deviceList", ByodDevices(true)}});
        ASSERT_TRUE(Pump([&] { return delivered.size() == before + 2; }));
        EXPECT_EQ(delivered[before], (std::vector<uint64_t>{2, 4}));
        EXPECT_EQ(delivered[before + 1], (std::vector<uint64_t>{2, 4, 5}));
        EXPECT_TRUE(threads.AllOnMain());

        // The SDK goes before the camera extension it feeds.
        controller.ReleaseSdkObj();
        server->Release();
        receiver.reset();
        rig.reset();
      },
      options);
}

}  // namespace
