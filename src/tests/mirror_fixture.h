// The connected mirroring scene shared by the mirror tests: in a child
// process with fresh folders and a QApplication (offscreen) on the test
// binary's Xvfb, the test windows (red over the left monitor, green over the
// right, a blue 640 x 480 "B" with a 32 x 32 icon, "N" without icon, each
// carrying the pid of a child process), the test cloud for analytics, the
// simulated speakers with the capture driver, the presentation panel (X5)
// named in the presentation port list, and the test receiver on
// 127.0.0.1:7382 with the video, audio, session-audit and remote-input ends.
// Set-up order: the permission prompt, the controller, the source list, then
// the controller's services; then a code connect (safe-mode code answered).
// Binaries register x11rig::XvfbEnvironment(6400, 1440) (room for the
// virtual display), put src/tests on their include path, link
// ${kv_mirror_test_libs} (src/CMakeLists.txt) and take RESOURCE_LOCK
// port_7382; Qt runs offscreen. Helpers for what the receiver decoded and
// for the analytics lines: mirror/mirror_test_support.h.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QSharedPointer>
#include <QSignalSpy>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioSource/device/macos/audio_device_manager.h"
#include "PPTMode/ppt_mode_settings.h"
#include "cloud_peer/test_cloud.h"
#include "component/mirror_menu/mirror_list/mirror_list_data.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller_test_support.h"
#include "event_report/event_report.h"
#include "event_report/event_report_config.h"
#include "mirror_receiver.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/permission/permission_dialog_factory.h"
#include "mirror_manager/mirror_manager.h"
#include "platform/audio/simulated_audio_hal.h"
#include "receiver/mirror_audio_end.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/remote_input_panel.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"
#include "test_audio_driver.h"
#include "testpeer/presentation_panel.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

// Q_INIT_RESOURCE must stand outside any namespace.
inline void MirrorFixtureRegisterResources() { Q_INIT_RESOURCE(corvane_app); }

namespace mirror_test {

using namespace std::chrono_literals;
using ctltest::LogCount;
using ctltest::Pump;
using json = nlohmann::json;

constexpr uint32_t kRed = 0xd02020;
constexpr uint32_t kGreen = 0x20b020;
constexpr uint32_t kBlue = 0x2020d0;
constexpr int kSafeCode = 4321;
constexpr uint16_t kCodePort = 7382;
constexpr const char* kUuid = "client-uuid";

using Env = std::map<std::string, std::optional<std::string>>;

// Lines of the own log that the mirror manager wrote with the text.
inline size_t ManagerLogCount(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text))
    if (line.find(":mirror_manager.cpp:") != std::string::npos) ++n;
  return n;
}

// Runs body in a child with fresh home, data, config, cache and temporary
// folders, the program's resources and a QApplication; fails the case when
// the child fails.
inline void InMirrorApp(const std::function<void()>& body, Env extra = {}) {
  testsupport::TempDir dir("mirror-scene");
  ASSERT_FALSE(dir.path().empty());
  for (const char* sub : {"/home", "/data", "/config", "/cache", "/tmp"}) ::mkdir((dir.path() + sub).c_str(), 0700);
  Env env{{"HOME", dir.path() + "/home"},
          {"XDG_DATA_HOME", dir.path() + "/data"},
          {"XDG_CONFIG_HOME", dir.path() + "/config"},
          {"XDG_CACHE_HOME", dir.path() + "/cache"},
          {"TMPDIR", dir.path() + "/tmp"},
          {"CORVANE_QT_LANG_NAME", "en"},
          {"VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1"},
          {"KVS_VIDEO_SAVE", std::nullopt},
          {"KVS_TEST", std::nullopt}};
  for (auto& [name, value] : extra) env[name] = value;
  const auto result = testsupport::RunInChild(env, [&] {
    int argc = 1;
    char name[] = "corvane_mirror_test";
    char* argv[] = {name, nullptr};
    MirrorFixtureRegisterResources();
    QApplication app(argc, argv);
    utils::InitCppMeteType();
    body();
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n"
                           << result.out << result.err;
}

// Processes that only exist to own test windows; ended by pid.
class Sleepers {
 public:
  ~Sleepers() {
    for (pid_t pid : pids_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  uint32_t Start() {
    pid_t pid = -1;
    char sleep_name[] = "sleep";
    char seconds[] = "600";
    char* argv[] = {sleep_name, seconds, nullptr};
    if (::posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) != 0) return 0;
    pids_.push_back(pid);
    return static_cast<uint32_t>(pid);
  }

 private:
  std::vector<pid_t> pids_;
};

struct FixtureOptions {
  // The code connect at construction.
  bool connect = true;
  // The connect code's port; another than 7382 fails.
  uint16_t connect_port = kCodePort;
  // Every window carries the test's own pid: screen capture counts as refused.
  bool own_pid_windows = false;
  bool permission_widget = true;
  bool list = true;
  // Runs after the windows, before the controller is made.
  std::function<void()> before_controller;
};

class ConnectedMirrorFixture {
 public:
  explicit ConnectedMirrorFixture(FixtureOptions options = {}) : options_(std::move(options)) {
    event::GetEventReportConfig().strategy_origin = cloud_.BaseUrl();
    EventReport::Instance();  // made on the main thread
    vexa::v1::Config::SetBindIp("127.0.0.1");
    EXPECT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    MakeWindows();
    MakeSpeakers();

    ppt::PPTModeSettings ppt_settings = ppt::GetPPTModeSettings();
    ppt_settings.x5_ports = {panel_.Port()};
    ppt_settings.x3_ports = {};
    ppt::SetPPTModeSettings(ppt_settings);

    // Every share asks for approval: each is granted.
    ReceiverEnds ends;
    video_end_ = ends.video;
    audio_end_ = ends.audio;
    audit_ = ends.audit;
    remote_panel_ = ends.remote_panel;
    receiver_ = std::make_unique<testpeer::TestReceiver>(ends.Config(kCodePort));
    if (!receiver_->Start()) {
      // Never connect to whatever else holds the port.
      ADD_FAILURE() << "the test receiver cannot listen on 127.0.0.1:" << kCodePort;
      options_.connect = false;
    }

    if (options_.before_controller) options_.before_controller();
    controller_ = QSharedPointer<Controller>::create(kUuid, ctltest::kFlags);
    QObject::connect(controller_.get(), &Controller::RequestSafeCode, controller_.get(),
                     [c = controller_.get()] { c->CheckSafeModeCode(kSafeCode); });
    manager_ = std::make_unique<MirrorManager>();
    if (options_.permission_widget) {
      permission_ = PermissionDialogFactory::CreatePermissionDialog(kScreenRecord);
      manager_->SetScreenPermissionWidget(permission_);
    }
    manager_->SetController(controller_);
    if (options_.list) {
      list_ = std::make_shared<MirrorListData>();
      QObject::connect(list_.get(), &MirrorListData::SourceListChanged, manager_.get(), [this] { ++list_changes_; });
      manager_->SetMirrorListData(list_);
    }
    controller_->InitService();
    if (options_.connect) connected_ = Connect(options_.connect_port);
  }

  ~ConnectedMirrorFixture() {
    if (controller_) controller_->ReleaseSdkObj();
    manager_.reset();
    list_.reset();
    permission_.reset();
    controller_.reset();
    receiver_.reset();
  }

  ConnectedMirrorFixture(const ConnectedMirrorFixture&) = delete;
  ConnectedMirrorFixture& operator=(const ConnectedMirrorFixture&) = delete;

  // A code connect through the controller; true when it reported 0. The
  // report is emitted on a connection thread: it is taken on the main thread,
  // so the manager's own slot for it has run when this returns.
  bool Connect(uint16_t port = kCodePort) {
    QObject context;
    std::optional<int> reported;
    QObject::connect(controller_.get(), &Controller::Connected, &context, [&reported](int error_code) {
      if (!reported) reported = error_code;
    });
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", port);
    if (code.size() != 8 || !controller_->Connect(code, {}, {})) return false;
    if (!Pump([&] { return reported.has_value(); }, 90s)) return false;
    return *reported == 0;
  }
  bool Connected() const { return connected_; }

  // Waits until the list has been published once after the call count noted.
  bool WaitForList(size_t published_before) {
    return Pump([&] { return list_changes_ > published_before; }, 60s);
  }
  size_t ListChanges() const { return list_changes_; }

  // The list item of that name, or null.
  std::shared_ptr<DataItem> Item(const QString& name) const {
    if (!list_) return nullptr;
    for (const auto& item : list_->GetSourceList())
      if (item->GetName() == name) return item;
    return nullptr;
  }
  // Selects exactly the named items, then tells the manager as the page does.
  bool Select(const std::vector<QString>& names) {
    if (!list_) return false;
    for (const auto& item : list_->GetSourceList()) {
      bool wanted = false;
      for (const auto& n : names) wanted = wanted || item->GetName() == n;
      item->SetSelected(wanted);
    }
    for (const auto& n : names)
      if (!Item(n)) return false;
    emit list_->SelectedChanged();
    return true;
  }

  // The receiver answers the audio start, so that Opus flows.
  bool AnswerAudioStart(size_t count = 1) {
    if (!testsupport::WaitFor([&] { return audio_end_->MessageCount(1) >= count; }, 60s)) return false;
    audio_end_->Send(101, {{"resultType", 0}});
    return true;
  }

  testpeer::TestReceiver& Receiver() { return *receiver_; }
  testpeer::MirrorVideoServiceEnd& VideoEnd() { return *video_end_; }
  testpeer::MirrorAudioEnd& AudioEnd() { return *audio_end_; }
  testpeer::SessionAuditServer& Audit() { return *audit_; }
  testpeer::RemoteInputPanel& RemotePanel() { return *remote_panel_; }
  testpeer::PresentationPanel& Panel() { return panel_; }
  cloud_peer::TestCloud& Cloud() { return cloud_; }
  QSharedPointer<Controller> GetController() const { return controller_; }
  std::shared_ptr<ScreenShareService> Service() const { return controller_->GetScreenShareService(); }
  std::shared_ptr<MirrorListData> List() const { return list_; }
  MirrorManager& Manager() { return *manager_; }
  QSharedPointer<PermissionDialog> PermissionWidget() const { return permission_; }
  x11rig::TestClient& X() { return x_; }
  Window WindowB() const { return window_b_; }
  Window WindowN() const { return window_n_; }
  // Destroys "B" (the window-status callback then reports it lost).
  void DestroyB() {
    x_.Destroy(window_b_);
    x_.Sync();
  }

 private:
  void MakeWindows() {
    const uint32_t red_pid = options_.own_pid_windows ? uint32_t(::getpid()) : sleepers_.Start();
    const uint32_t green_pid = options_.own_pid_windows ? uint32_t(::getpid()) : sleepers_.Start();
    const uint32_t b_pid = options_.own_pid_windows ? uint32_t(::getpid()) : sleepers_.Start();
    const uint32_t n_pid = options_.own_pid_windows ? uint32_t(::getpid()) : sleepers_.Start();
    x_.MakeWindow(x11rig::WindowSpec::Filled("red", 0, 0, x11rig::kMonitorWidth, x11rig::kMonitorHeight, kRed,
                                             red_pid));
    x_.MakeWindow(x11rig::WindowSpec::Filled("green", x11rig::kMonitorWidth, 0, x11rig::kMonitorWidth,
                                             x11rig::kMonitorHeight, kGreen, green_pid));
    auto b = x11rig::WindowSpec::Filled("B", 100, 100, 640, 480, kBlue, b_pid);
    x11rig::IconSpec icon;
    icon.width = 32;
    icon.height = 32;
    icon.fill = 0xff3080ff;
    b.icons = {icon};
    window_b_ = x_.MakeWindow(b);
    window_n_ = x_.MakeWindow(x11rig::WindowSpec::Filled("N", 1500, 700, 200, 200, 0x808080, n_pid));
    x_.PublishStacking(true);
    x_.Sync();
  }

  void MakeSpeakers() {
    platform::SimulatedAudioHal::DeviceSpec speakers;
    speakers.uid = "BuiltInSpeakerDevice";
    speakers.name = "MacBook Speakers";
    speakers.stream_directions = {0};
    const auto speakers_id = hal_->AddDevice(speakers);
    hal_->SetDefaultOutputDevice(speakers_id);
    driver_ = std::make_unique<testpeer::TestAudioDriver>(hal_);
    audiosource::AudioDeviceManager().SetVisible(driver_->DeviceIdText(), false);
    hal_->SetDefaultOutputDevice(speakers_id);
    driver_->StartStreaming();
  }

  FixtureOptions options_;
  cloud_peer::TestCloud cloud_;
  Sleepers sleepers_;
  x11rig::TestClient x_;
  Window window_b_ = 0;
  Window window_n_ = 0;
  std::shared_ptr<platform::SimulatedAudioHal> hal_ = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal hal_scope_{hal_};
  std::unique_ptr<testpeer::TestAudioDriver> driver_;
  testpeer::PresentationPanel panel_{testpeer::PresentationPanel::Protocol::kX5};
  std::shared_ptr<testpeer::MirrorVideoServiceEnd> video_end_;
  std::shared_ptr<testpeer::MirrorAudioEnd> audio_end_;
  std::shared_ptr<testpeer::SessionAuditServer> audit_;
  std::shared_ptr<testpeer::RemoteInputPanel> remote_panel_;
  std::unique_ptr<testpeer::TestReceiver> receiver_;
  QSharedPointer<Controller> controller_;
  QSharedPointer<PermissionDialog> permission_;
  std::shared_ptr<MirrorListData> list_;
  std::unique_ptr<MirrorManager> manager_;
  bool connected_ = false;
  size_t list_changes_ = 0;
};

}  // namespace mirror_test
