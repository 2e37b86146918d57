// The whole SDK at once: one facade with all eight features under a private
// Xvfb, connected by address to a receiver running every end (event
// notification too), uses each of them, disconnects and goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioSource/device/macos/audio_device_manager.h"
#include "event_notify/receiver/event_notify_receiver.h"
#include "event_notify/sender/event_notify_sender.h"
#include "camera_device_fixture.h"
#include "h264_fixture.h"
#include "orrin/listener/byod_client_listener.h"
#include "orrin/listener/code_verify_client_listener.h"
#include "orrin/listener/device_control_client_listener.h"
#include "orrin/listener/file_receiver_listener.h"
#include "orrin/listener/file_sender_listener.h"
#include "orrin/listener/remote_control_listener.h"
#include "orrin/listener/screen_share_listener.h"
#include "orrin/listener/statistics_listener.h"
#include "orrin/manager/byod_client_manager.h"
#include "orrin/manager/code_verify_client_manager.h"
#include "orrin/manager/file_receiver_manager.h"
#include "orrin/manager/file_sender_manager.h"
#include "orrin/manager/remote_control_manager.h"
#include "orrin/manager/screen_share_manager.h"
#include "orrin/manager/statistics_manager.h"
#include "orrin/object/statistics_obj.h"
#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "platform/audio/simulated_audio_hal.h"
#include "receiver/byod_server.h"
#include "receiver/opus_tone.h"
#include "receiver/code_verify_panel.h"
#include "receiver/device_control_panel.h"
#include "receiver/event_notify_end.h"
#include "receiver/file_transfer_host.h"
#include "receiver/mirror_audio_end.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/remote_input_panel.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"
#include "test_audio_driver.h"
#include "test_camera_extension.h"
#include "test_mic_driver.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "x11_input_window.h"  // Xlib after gtest: its macros clash
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

namespace {

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

using namespace std::chrono_literals;
using json = nlohmann::json;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using testsupport::WaitFor;

// Listeners that record; after MarkEnd every call counts as late.
class Late {
 public:
  void MarkEnd() { ended_ = true; }
  static int Calls() { return late_.load(); }

 protected:
  void Touch() {
    if (ended_) ++late_;
  }

 private:
  std::atomic<bool> ended_{false};
  static std::atomic<int> late_;
};
std::atomic<int> Late::late_{0};

class Share : public kvs::IScreenShareListener, public orrin_test::Recorder, public Late {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::ScreenShareManager> m) override { manager = std::move(m); }
  void OnStarted() override { Touch(), Add("started"); }
  void OnStopped() override { Touch(), Add("stopped"); }
  void OnError(int e) override { Touch(), Add("error", e); }
  void OnNotifyReceiverScreenInfo(const std::vector<std::string>& names, const std::string& default_screen,
                                  const std::string& current_screen) override {
    Touch();
    {
      std::lock_guard<std::mutex> lock(screens_mutex);
      screens = names;
      screens.push_back(default_screen);
      screens.push_back(current_screen);
    }
    Add("screens");
  }
  std::vector<std::string> Screens() {
    std::lock_guard<std::mutex> lock(screens_mutex);
    return screens;
  }
  std::shared_ptr<kvs::ScreenShareManager> manager;

 private:
  std::mutex screens_mutex;
  std::vector<std::string> screens;  // the names, then the default and current one
};

// The panel's "ChooseScreen" events as they arrive, with their session.
class ScreenInbox : public vexa::notify::EventNotifyReceiver::IListener {
 public:
  void OnRecvEvent(const std::string& session, const std::string& event) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_.push_back(session);
    events_.push_back(event);
  }
  std::vector<std::string> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  std::string Session() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_.empty() ? std::string() : sessions_.front();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> sessions_;
  std::vector<std::string> events_;
};

// Repaints a small window in turn with two colours until stopped, so that
// the captured screen keeps changing.
class Painter {
 public:
  Painter() : window_(client_.MakeWindow(x11rig::WindowSpec::Filled("painter", 0, 0, 240, 240, 0xff0000))) {
    client_.Sync();
    thread_ = std::thread([this] {
      uint32_t colour = 0x00ff00;
      while (!stop_) {
        client_.Repaint(window_, colour);
        client_.Sync();
        colour ^= 0xffff00;
        std::this_thread::sleep_for(kStep);
      }
    });
  }
  ~Painter() {
    stop_ = true;
    thread_.join();
    client_.Destroy(window_);
    client_.Sync();
  }

 private:
  static constexpr std::chrono::milliseconds kStep{50};
  x11rig::TestClient client_;
  Window window_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class Remote : public kvs::IRemoteControlListener, public orrin_test::Recorder, public Late {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::RemoteControlManager> m) override { manager = std::move(m); }
  void OnStarted() override { Touch(), Add("started"); }
  void OnStopped() override { Touch(), Add("stopped"); }
  void OnEnabled(bool) override { Touch(); }
  void OnDenied(kvs::utils::DeniedReasonCode) override { Touch(); }
  void OnError(int e) override { Touch(), Add("error", e); }
  std::shared_ptr<kvs::RemoteControlManager> manager;
};

class Stats : public kvs::IStatisticstener, public orrin_test::Recorder, public Late {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::StatisticsManager> m) override { manager = std::move(m); }
  void OnStarted() override { Touch(); }
  void OnStopped() override { Touch(); }
  void OnDenied(kvs::utils::DeniedReasonCode) override { Touch(); }
  void OnError(int) override { Touch(); }
  void OnSendFrameRateUpdate(uint32_t frames) override { Touch(), Add("rate", frames); }
  void OnNetworkDelayUpdate(uint32_t ms) override { Touch(), Add("delay", ms); }
  void OnEncoderChanged(const std::string&) override { Touch(); }
  void OnCapturerChanged(const std::string&) override { Touch(); }
  void OnBitrate(uint32_t) override { Touch(); }
  std::shared_ptr<kvs::StatisticsManager> manager;
};

class Receive : public kvs::IFileReceiverListener, public orrin_test::Recorder, public Late {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::FileReceiverManager> m) override { manager = std::move(m); }
  void OnStarted() override { Touch(); }
  void OnStopped() override { Touch(), Add("stopped"); }
  void OnAcceptRequest(const std::vector<kvs::utils::FileInfo>& files) override {
    Touch();
    if (manager) {
      std::vector<std::string> paths;
      for (const auto& f : files) paths.push_back(f.file_path);
      manager->Accept(paths);
    }
  }
  void OnProgressUpdated(const std::string&, double) override { Touch(); }
  void OnStateChanged(const std::string&, kvs::utils::TransferState, const std::string&) override { Touch(); }
  void OnError(const std::string&, int code) override { Touch(), Add("error", code); }
  std::shared_ptr<kvs::FileReceiverManager> manager;
};

class Send : public kvs::IFileSenderListener, public orrin_test::Recorder, public Late {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::FileSenderManager> m) override { manager = std::move(m); }
  void OnStarted() override { Touch(); }
  void OnStopped() override { Touch(), Add("stopped"); }
  void OnAcceptConfirmed(const std::vector<std::string>&) override { Touch(); }
  void OnProgressUpdated(const std::string&, double) override { Touch(); }
  void OnStateChanged(const std::string&, kvs::utils::TransferState) override { Touch(); }
  void OnError(const std::string&, int code) override { Touch(), Add("error", code); }
  std::shared_ptr<kvs::FileSenderManager> manager;
};

class Byod : public kvs::IBYODClientListener, public orrin_test::Recorder, public Late {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::BYODClientManager> m) override { manager = std::move(m); }
  void OnStarted(uint64_t id) override { Touch(), Add("started", static_cast<int64_t>(id)); }
  void OnStopped(uint64_t id) override { Touch(), Add("stopped", static_cast<int64_t>(id)); }
  void OnError(uint64_t id, int code) override { Touch(), Add("error", static_cast<int64_t>(id), code); }
  void OnCameraDataUpdate(std::shared_ptr<virtual_device::IVideoFrame>) override { Touch(); }
  void OnMicDataUpdate(std::shared_ptr<virtual_device::IAudioFrame>) override { Touch(); }
  void OnDeviceListChanged(std::vector<kvs::utils::BYODDeviceInfo>) override { Touch(), Add("list"); }
  std::shared_ptr<kvs::BYODClientManager> manager;
};

class Verify : public kvs::ICodeVerifyClientListener, public orrin_test::Recorder, public Late {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::CodeVerifyClientManager> m) override { manager = std::move(m); }
  void OnChecked(bool passed) override { Touch(), Add("checked", passed ? 1 : 0); }
  void OnTimeout() override { Touch(); }
  std::shared_ptr<kvs::CodeVerifyClientManager> manager;
};

class Control : public kvs::IDeviceControlClientListener, public orrin_test::Recorder, public Late {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::DeviceControlClientManager>) override { Add("init"); }
};

class Connection : public RecordingConnectListener, public Late {
 public:
  void OnConnected(int error) override { Touch(), RecordingConnectListener::OnConnected(error); }
  void OnDisconnected(std::error_code ec) override { Touch(), RecordingConnectListener::OnDisconnected(ec); }
  void OnHeartBeatLostDurationChanged(uint32_t ms) override {
    Touch(), RecordingConnectListener::OnHeartBeatLostDurationChanged(ms);
  }
};

std::string MakeFile(const std::string& dir, const std::string& name, size_t size) {
  const std::string path = dir + "/" + name;
  std::string data(size, '\0');
  std::mt19937 rng(static_cast<uint32_t>(size));
  for (auto& ch : data) ch = static_cast<char>(rng());
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SdkMilestone, EveryFeatureAgainstOneReceiver) {
  testsupport::EnvGuard x264("VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1");
  testsupport::EnvGuard no_save("KVS_VIDEO_SAVE", std::nullopt);
  testsupport::EnvGuard no_backup("AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY", std::nullopt);
  vexa::v1::Config::SetBindIp("127.0.0.1");
  kvs::StatisticsObj::Timing timing;
  timing.period = 100ms;
  kvs::StatisticsObj::SetDefaultTiming(timing);

  // The Mac: speakers with the capture driver, a microphone with the
  // virtual microphone's driver, a camera extension, a window for taps.
  auto hal = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scope(hal);
  platform::SimulatedAudioHal::DeviceSpec speakers;
  speakers.uid = "BuiltInSpeakerDevice";
  speakers.name = "MacBook Speakers";
  speakers.stream_directions = {0};
  const auto speakers_id = hal->AddDevice(speakers);
  platform::SimulatedAudioHal::DeviceSpec microphone;
  microphone.uid = "BuiltInMicrophoneDevice";
  microphone.name = "Built-in Microphone";
  microphone.stream_directions = {1};
  hal->SetDefaultInputDevice(hal->AddDevice(microphone));
  hal->SetDefaultOutputDevice(speakers_id);
  testpeer::TestAudioDriver capture_driver(hal);
  audiosource::AudioDeviceManager().SetVisible(capture_driver.DeviceIdText(), false);
  hal->SetDefaultOutputDevice(speakers_id);
  capture_driver.StartStreaming();
  testpeer::TestMicDriver mic_driver(hal);
  camtest::CameraComputer computer;
  computer.MakeExtensionsFolder();
  computer.AddCameraExtension();
  testpeer::TestCameraExtension::Options camera_options;
  camera_options.displayName = camtest::kDisplayName;
  camera_options.queueCapacity = 64;
  camera_options.recordPlanes = false;
  testpeer::TestCameraExtension extension(camera_options);
  ritest::InputWindow window;
  ASSERT_TRUE(window.Open());

  // The receiver with every end.
  testsupport::TempDir files("sdk-ms-files");
  testsupport::TempDir host_dir("sdk-ms-host");
  testsupport::TempDir save_dir("sdk-ms-save");
  testpeer::MirrorVideoServiceEnd::Options video_options;
  video_options.start_reply = json{{"resultType", 0}, {"screenWidth", 1920}, {"screenHeight", 1080}};
  auto video_end = std::make_shared<testpeer::MirrorVideoServiceEnd>(video_options);
  auto audio_end = std::make_shared<testpeer::MirrorAudioEnd>();
  auto audit = std::make_shared<testpeer::SessionAuditServer>();
  audit->Script(1, {json{{"id", 2}, {"authResult", true}}});
  auto byod_server = std::make_shared<testpeer::ByodServer>();
  byod_server->SetStartReply(7, json{{"resultType", 0}, {"deviceSessionSeq", 3}});
  byod_server->SetStartReply(9, json{{"resultType", 0},
                                     {"deviceSessionSeq", 4},
                                     {"codec", 0},
                                     {"pcmFormat",
                                      {{"sampleRate", 48000}, {"channels", 2}, {"samplesPerPacket", 960}, {"bitDepth", 16}}}});
  {
    h264fixture::Options options;
    options.width = 1280;
    options.height = 720;
    options.frames = 120;
    byod_server->SetCameraUnits(h264fixture::Encode(options).accessUnits);
  }
  // The panel's microphone: a 1 kHz tone.
  byod_server->SetMicPackets(testpeer::OpusTonePackets(250));
  auto host = std::make_unique<testpeer::HostFileTransfer>(host_dir.path());
  // Event notification shares the file-transfer host's executor, which the
  // receiver runs on.
  auto notify = std::make_unique<testpeer::EventNotifyHost>(false, host->Executor());
  auto inbox = std::make_shared<ScreenInbox>();
  notify->Receiver().Subscribe("ChooseScreen", inbox);
  auto remote_panel = std::make_shared<testpeer::RemoteInputPanel>();
  auto verify_panel = std::make_shared<testpeer::CodeVerifyPanel>();
  verify_panel->SetSetup(json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"byod", 1}}}});
  auto control_panel = std::make_shared<testpeer::DeviceControlPanel>();
  for (const char* kind : {"mic", "speaker", "camera", "misc", "udi"}) control_panel->Offer(kind);
  control_panel->SetMics({json{{"id", "m1"}, {"name", "Mic"}, {"isDefault", true}, {"isMute", false}}});
  control_panel->SetSpeakers(
      {json{{"id", "s1"}, {"name", "Spk"}, {"isDefault", true}, {"isMute", false}, {"volume", 30}}});
  control_panel->SetCamera({{"id", "c1"}, {"name", "Cam"}, {"enable", 1}}, {1, 3}, 3,
                           {{{"index", 1}, {"name", "p1"}, {"isCurrent", true}}}, true);
  testpeer::ReceiverConfig config;
  config.crypto_method = std::string("aes-128-ctr-pkcs7");
  config.services = {video_end,
                     audio_end,
                     audit,
                     byod_server,
                     std::make_shared<testpeer::ServiceAdapter>(remote_panel),
                     verify_panel,
                     control_panel};
  host->AddTo(config);
  notify->AddTo(config);
  ASSERT_EQ(config.executor, host->Executor());
  auto receiver = std::make_unique<testpeer::TestReceiver>(config);
  ASSERT_TRUE(receiver->Start());

  // One facade, all eight features.
  auto connect = std::make_shared<Connection>();
  auto share = std::make_shared<Share>();
  auto remote = std::make_shared<Remote>();
  auto stats = std::make_shared<Stats>();
  auto receive = std::make_shared<Receive>();
  auto send = std::make_shared<Send>();
  auto byod = std::make_shared<Byod>();
  auto verify = std::make_shared<Verify>();
  auto control = std::make_shared<Control>();
  auto orrin = std::make_unique<kvs::Orrin>("client-uuid", uint64_t{0x10} << 32 | 0);
  orrin->SetListener(connect);
  orrin->EnableDriverAutoInstall(false);
  orrin->AddFunction(share);
  orrin->AddFunction(remote);
  orrin->AddFunction(stats);
  orrin->AddFunction(receive);
  orrin->AddFunction(send);
  orrin->AddFunction(byod);
  orrin->AddFunction(verify);
  orrin->AddFunction(control);
  ASSERT_TRUE(share->manager && remote->manager && stats->manager && receive->manager && send->manager &&
              byod->manager && verify->manager);
  ASSERT_EQ(control->Count("init"), 1u);
  receive->manager->SetSaveDir(save_dir.path());
  stats->manager->Start();
  ASSERT_TRUE(orrin->Connect(receiver->Ip(), receiver->Port()));
  ASSERT_TRUE(connect->WaitFor("connected", 1, 30s));
  ASSERT_EQ(connect->Events("connected")[0].value, 0);

  // Screen events both ways: the client's choice reaches the panel, the
  // panel's screen list reaches the application.
  share->manager->ChooseScreen("Panel-B");
  ASSERT_TRUE(WaitFor([&] { return !inbox->Events().empty(); }));
  EXPECT_EQ(inbox->Events()[0], R"({"chooseScreenName":"Panel-B","msgType":"chooseScreen"})");
  const std::string list =
      R"({"msgType":"screenList","screenNames":["Panel-A","Panel-B"],"defaultScreen":"Panel-A",)"
      R"("currentScreen":"Panel-B"})";
  ASSERT_TRUE(notify->Sender().SendEvent(inbox->Session(), "ChooseScreen", list));
  ASSERT_TRUE(share->WaitFor("screens"));
  EXPECT_EQ(share->Screens(), (std::vector<std::string>{"Panel-A", "Panel-B", "Panel-A", "Panel-B"}));

  // Mirroring: three seconds of a changing screen and sound, decoded at the
  // receiver. Frames keep coming: the count grows within each second.
  ASSERT_TRUE(share->manager->Start(0));
  ASSERT_TRUE(share->WaitFor("started", 1, 30s));
  ASSERT_TRUE(WaitFor([&] { return audio_end->MessageCount(1) >= 1; }));
  audio_end->Send(101, {{"resultType", 0}});
  ASSERT_TRUE(WaitFor([&] { return LogCount("Audio started") >= 1; }));
  {
    Painter painter;
    // The encoder's first frame may take a while on a busy machine.
    ASSERT_TRUE(WaitFor([&] { return video_end->Data().FrameCount() > 0; }, 30s));
    auto mark = std::chrono::steady_clock::now();
    size_t count = video_end->Data().FrameCount();
    for (int second = 1; second <= 3; ++second) {
      mark += 1s;
      std::this_thread::sleep_until(mark);
      const size_t now = video_end->Data().FrameCount();
      EXPECT_GT(now, count) << "no frame arrived in second " << second;
      count = now;
    }
  }
  ASSERT_TRUE(share->manager->Stop());
  ASSERT_TRUE(share->WaitFor("stopped"));
  const auto frames = video_end->DecodeFrames();
  ASSERT_FALSE(frames.empty());
  size_t pictures = 0;
  for (const auto& frame : frames) {
    for (const auto& p : frame) {
      ++pictures;
      EXPECT_EQ(p.width, 1920);
      EXPECT_EQ(p.height, 1080);
    }
  }
  EXPECT_GE(pictures, 1u) << "H.264 decoded at the receiver";
  EXPECT_GE(pictures + 3, frames.size()) << "the decoder may hold a picture back until the next frame";
  EXPECT_GE(audio_end->DecodePcm(2).size(), 2u * 48000u) << "a second of Opus decoded at the receiver";
  ASSERT_TRUE(stats->WaitFor("delay"));
  EXPECT_GE(stats->Count("rate"), 1u);

  // A tap becomes a click in the window.
  remote->manager->Start();
  ASSERT_TRUE(remote->WaitFor("started"));
  window.Drain();
  ASSERT_TRUE(remote_panel->SendInput(testpeer::RemoteInputPanel::TouchPacket(7, 32768, 32768, 0)));
  ASSERT_TRUE(remote_panel->SendInput(testpeer::RemoteInputPanel::TouchPacket(7, 32768, 32768, 2)));
  std::vector<int> types;
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& seen : window.Drain()) types.push_back(seen.type);
    return types.size() >= 2;
  }));
  EXPECT_EQ(types, (std::vector<int>{ButtonPress, ButtonRelease}));

  // A code-verify round.
  ASSERT_TRUE(verify->manager->Apply(kvs::utils::CodeVerifyOpera::kBYOD));
  ASSERT_TRUE(verify_panel->WaitForMessages(1));
  const uint32_t number = verify_panel->LastNumber();
  ASSERT_TRUE(WaitFor([&] {
    return LogCount(" verification code of number " + std::to_string(number) + " received") > 0;
  }));
  verify->manager->Check("482913");
  ASSERT_TRUE(verify->WaitFor("checked"));
  EXPECT_EQ(verify->Events("checked")[0].value, 1);

  // A file each way.
  const std::string out = MakeFile(files.path(), "out.bin", 300000);
  const std::string in = MakeFile(files.path(), "in.bin", 200000);
  send->manager->SendFiles({out});
  host->Sender().SendFiles("client-uuid", {in});
  ASSERT_TRUE(send->WaitFor("stopped", 1, 60s));
  ASSERT_TRUE(receive->WaitFor("stopped", 1, 60s));
  ASSERT_TRUE(host->ReceiverEvents().WaitForText("finished", 60s));
  EXPECT_TRUE(Read(host_dir.path() + "/out.bin") == Read(out));
  EXPECT_TRUE(Read(save_dir.path() + "/in.bin") == Read(in));

  // The receiver's camera and microphone.
  ASSERT_TRUE(byod->WaitFor("list"));
  byod->manager->Start(7);
  byod->manager->Start(9);
  ASSERT_TRUE(extension.WaitForSamples(10, 30s));
  ASSERT_TRUE(mic_driver.WaitDatagrams(10, 30s));

  // Device control asked its start-up questions, which were answered.
  ASSERT_TRUE(control_panel->WaitReceived("camera", 9));
  ASSERT_TRUE(WaitFor([&] { return LogCount("setup camera queryer succeed") > 0; }));

  // One disconnect, one report.
  orrin->Disconnect();
  ASSERT_TRUE(connect->WaitFor("disconnected_ec"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(connect->Count("disconnected_ec"), 1u);

  // The SDK goes within a bound (longer in a sanitizer build) and calls nobody afterwards.
  const auto begin = std::chrono::steady_clock::now();
  orrin.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 20s * testsupport::SlowBuildFactor());
  for (Late* l : std::initializer_list<Late*>{connect.get(), share.get(), remote.get(), stats.get(), receive.get(),
                                              send.get(), byod.get(), verify.get(), control.get()}) {
    l->MarkEnd();
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Late::Calls(), 0);

  capture_driver.StopStreaming();
  byod_server->Release();
  receiver.reset();
  notify.reset();
  host.reset();
  kvs::StatisticsObj::SetDefaultTiming({});
}

}  // namespace
