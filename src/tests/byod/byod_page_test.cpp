// The BYOD page with a controller connected to a test receiver over loopback:
// the receiver's BYOD server and code-verify end, the virtual camera's
// extension and the microphone driver in process, the drivers on a fake
// computer. Driver prompts run in child processes, each with its own computer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "component/adjust_height_label.h"
#include "controller/byod_client_service.h"
#include "controller/code_verify_client_service.h"
#include "connection/device_info.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "driver/driver_machine.h"
#include "file_share/history_test_support.h"
#include "h264_fixture.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/driver_install/byod_driver_install_dialog.h"
#include "interrupt_dialog/driver_install/driver_install_dialog.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "interrupt_dialog/loading_dialog.h"
#include "main_window/connected_page/pages/byod/byod_page.h"
#include "main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.h"
#include "main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.h"
#include "main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.h"
#include "platform/audio/pulse_driver_devices.h"
#include "platform/bundle/plist.h"
#include "platform/defaults/user_defaults.h"
#include "platform/port/bootstrap_port.h"
#include "platform/system_version.h"
#include "receiver/byod_server.h"
#include "receiver/code_verify_panel.h"
#include "receiver/test_receiver.h"
#include "test_camera_extension.h"
#include "test_mic_driver.h"
#include "virtual_device/video_frame.h"
#include "testsupport/ports.h"
#include "testsupport/child_process.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/env_guard.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"
#include "ts_catalogue.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"

namespace byodtest {
namespace {

using historytest::kWait;
using historytest::LogMark;
using json = nlohmann::json;
using namespace std::chrono_literals;

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;
const QString kLabel = QStringLiteral("byod_page");
constexpr uint64_t kCamera = 1;
constexpr uint64_t kMic = 3;

json Device(uint64_t id, int type, const std::string& name) {
  return json{{"id", id}, {"type", type}, {"name", name}, {"default", false}, {"inUse", false}};
}

json Mode(int w, int h) {
  return json{{"resolution", {{"width", w}, {"height", h}}}, {"maxFps", 30}, {"codec", "h264"}, {"pixelFormat", "NV12"}};
}

json Capabilities() {
  json caps = json::array();
  for (int id : {1, 2}) caps.push_back({{"id", id}, {"capabilities", json::array({Mode(640, 480)})}});
  return caps;
}

json Devices(const std::vector<json>& list) { return json(list); }

const json kStarted = {{"resultType", 0}, {"deviceSessionSeq", 3}};
const json kMicStarted = {{"resultType", 0},
                          {"deviceSessionSeq", 4},
                          {"codec", 0},
                          {"pcmFormat", {{"sampleRate", 48000}, {"channels", 2}, {"samplesPerPacket", 960}, {"bitDepth", 16}}}};

const std::vector<std::vector<uint8_t>>& CameraUnits() {
  static const std::vector<std::vector<uint8_t>> units = [] {
    h264fixture::Options options;
    options.width = 640;
    options.height = 480;
    options.frames = 60;
    return h264fixture::Encode(options).accessUnits;
  }();
  return units;
}

template <typename T>
T* Child(QWidget* root, const char* name) {
  return root->findChild<T*>(QString::fromLatin1(name));
}

QString TitleOf(QWidget* dialog) {
  auto* title = Child<AdjustHeightLabel>(dialog, "title");
  return title ? title->toPlainText() : QString();
}

// The page, its controller and the receiver; the drivers ready on a fake
// computer at the given system version.
class ByodPageTest : public historytest::HistoryCase {
 protected:
  void SetUp() override {
    HistoryCase::SetUp();
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    machine_ = std::make_unique<driver_test::Machine>(driver_test::MachineState{{14, 0, 0}, true, true, true});
    // The shipped camera extension is also the one the virtual camera feeds.
    platform::WritePlistFile(
        machine_->fixture().ShippedCamera() + "/Contents/Info.plist",
        platform::PlistValue::Dict(
            {{"CFBundleShortVersionString",
              platform::PlistValue::String(driver_testing::DriverFixture::kCameraVersion)},
             {"CFBundleIdentifier", platform::PlistValue::String(driver_testing::DriverFixture::kCameraExtensionId)},
             {"CFBundleDisplayName", platform::PlistValue::String("Corvane Camera")}}));
    prefs_ = std::make_unique<platform::ScopedPreferencesFolder>(dir_.path() + "/prefs");
    ports_ = std::make_unique<platform::ScopedServicePortFolder>(dir_.path() + "/ports");
    testpeer::TestCameraExtension::Options camera;
    camera.displayName = "Corvane Camera";
    camera.queueCapacity = 64;
    camera.recordPlanes = false;
    extension_ = std::make_unique<testpeer::TestCameraExtension>(camera);
    mic_driver_ = std::make_unique<testpeer::TestMicDriver>(machine_->fixture().hal());
    ASSERT_TRUE(utils::DriverManager::GetInstance()->CameraDriverIsReady());
    ASSERT_TRUE(utils::DriverManager::GetInstance()->RootDriverIsReady());

    MakeServer();
    BeforeConnect();
    ASSERT_NO_FATAL_FAILURE(Connect(receiver_name_));
  }

  void MakeServer() {
    server_ = std::make_shared<testpeer::ByodServer>();
    server_->SetDevices(Devices({Device(kCamera, 1, "camera 1"), Device(kMic, 2, "mic 3")}), Capabilities());
    server_->SetStartReply(kCamera, kStarted);
    server_->SetStartReply(2, kStarted);
    server_->SetStartReply(kMic, kMicStarted);
    server_->SetCameraUnits(CameraUnits());
  }

  // Changes to the server or the panel before the receiver starts.
  virtual void BeforeConnect() {}

  void TearDown() override {
    if (page_) page_->hide();
    page_.reset();
    Release();
    mic_driver_.reset();
    extension_.reset();
    ports_.reset();
    prefs_.reset();
    machine_.reset();
    HistoryCase::TearDown();
  }

  void Release() {
    if (controller_) controller_->ReleaseSdkObj();
    if (server_) server_->Release();
    receiver_.reset();
    controller_.reset();
  }

  // A controller and page connected to a fresh receiver of that name; the
  // page sees the connection.
  // With a row name, the user first picked a LAN row of that name whose
  // attempt (to a closed port) was cancelled.
  void Connect(const std::string& name, const std::string& row_name = "") {
    controller_ = QSharedPointer<Controller>(new Controller("client-uuid", kFlags));
    controller_->InitService();
    if (!row_name.empty()) {
      connection::DeviceInfo row;
      row.discover_way = connection::kMdns;
      row.dev_name = row_name;
      row.ip_infos[0] = {"127.0.0.1", testsupport::ClosedPort()};
      row.ip_infos[1] = row.ip_infos[0];
      const LogMark attempt;
      ASSERT_TRUE(controller_->Connect(row));
      controller_->Cancel();
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return attempt.Count("connect policy OnStop") + attempt.Count("connect policy OnConnect") >= 1; },
          30000));
      ASSERT_EQ(controller_->GetLastDeviceInfo().dev_name, row_name);
    }
    if (!page_) {
      page_ = std::make_unique<ByodPage>();
      page_->SetSteadyClock([this] { return now_; });
    }
    page_->SetController(controller_);
    page_->SetByodManager(controller_->GetBYODClientService());
    page_->SetCodeVerifyManager(controller_->GetCodeVerifyClientService());
    testpeer::ReceiverConfig config;
    config.crypto_method = std::string("aes-128-ctr-pkcs7");
    config.default_launch_answer = json{{"receiver", true}, {"deviceName", name}}.dump();
    config.services.push_back(server_);
    if (panel_) config.services.push_back(panel_);
    receiver_ = std::make_unique<testpeer::TestReceiver>(config);
    ASSERT_TRUE(receiver_->Start());
    const LogMark lists;
    auto sdk = controller_->GetSdkObj();
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    ASSERT_TRUE(sdk->Connect(receiver_->Ip(), receiver_->Port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, 30000));
    ASSERT_EQ(connected.at(0).at(0).toInt(), 0);
    auto service = controller_->GetBYODClientService();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->IsReceiverSupport(); }, 30000));
    if (panel_) {
      auto verify = controller_->GetCodeVerifyClientService();
      ASSERT_TRUE(QTest::qWaitFor([&] { return verify->IsReceiverSupport(); }, 30000));
    }
    const LogMark mark;
    DataCenter::GetConnectionData()->SetConnected(true);
    ASSERT_EQ(mark.Count("UpdateDeviceList, size:"), 1u);
    // The list the receiver sends by itself at the start, too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists.Count("UpdateDeviceList, size:") >= 2; }, 30000));
  }

  ByodPage& page() { return *page_; }
  CameraControlWidget* CameraRow() { return Child<CameraControlWidget>(page_.get(), "camera_control"); }
  MicrophoneControlWidget* MicRow() { return Child<MicrophoneControlWidget>(page_.get(), "mic_control"); }
  SpeakerControlWidget* SpeakerRow() { return Child<SpeakerControlWidget>(page_.get(), "speaker_control"); }
  QPushButton* MainSwitch() { return Child<QPushButton>(page_.get(), "main_switch"); }
  QStackedWidget* Picture() { return Child<QStackedWidget>(page_.get(), "stackedWidget"); }

  static QWidget* TopLevel(const char* class_name, const QString& title = QString()) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->inherits(class_name)) continue;
      if (title.isNull() || TitleOf(widget) == title) return widget;
    }
    return nullptr;
  }
  static QWidget* Loading() { return TopLevel("LoadingDialog"); }
  static CodeVerifyDialog* CodeDialog() { return qobject_cast<CodeVerifyDialog*>(TopLevel("CodeVerifyDialog")); }
  // The page's status dialogs: the success dialog keeps its title, the error
  // dialog is the other plain frame with the failure icon's button text.
  static QWidget* Success() { return TopLevel("InterruptWidgetDialog", QStringLiteral("Open success")); }
  // The page's error dialog: the other plain dialog frame beside the success one.
  static QWidget* Error() {
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->metaObject()->className() != QByteArray("InterruptWidgetDialog")) continue;
      if (TitleOf(widget) == "Open success") continue;
      if (widget->isVisible() || TitleOf(widget).startsWith("Unknow error code:")) return widget;
      if (!found) found = widget;
    }
    return found;
  }
  static bool Visible(QWidget* widget) { return widget && widget->isVisible(); }

  size_t Starts(uint64_t id) const {
    size_t n = 0;
    for (const auto& m : server_->MessagesOf(2)) n += m.content.value("deviceId", uint64_t{0}) == id;
    return n;
  }
  size_t Stops() const { return server_->MessagesOf(200).size(); }
  // Clicks the row's on/off switch.
  void Click(QWidget* row, const char* button) {
    auto* b = Child<QPushButton>(row, button);
    ASSERT_TRUE(b);
    emit b->clicked(false);
  }
  void StartCamera() {
    Click(CameraRow(), "camera_btn");
    ASSERT_TRUE(QTest::qWaitFor([&] { return CameraRow()->IsOpend(); }, 30000));
  }

  testsupport::TempDir dir_{"byod-page"};
  std::string receiver_name_ = "Meeting Room";
  std::chrono::steady_clock::time_point now_{std::chrono::hours(100)};
  std::unique_ptr<driver_test::Machine> machine_;
  std::unique_ptr<platform::ScopedPreferencesFolder> prefs_;
  std::unique_ptr<platform::ScopedServicePortFolder> ports_;
  std::unique_ptr<testpeer::TestCameraExtension> extension_;
  std::unique_ptr<testpeer::TestMicDriver> mic_driver_;
  std::shared_ptr<testpeer::ByodServer> server_;
  std::shared_ptr<testpeer::CodeVerifyPanel> panel_;
  QSharedPointer<Controller> controller_;
  std::unique_ptr<ByodPage> page_;
  std::unique_ptr<testpeer::TestReceiver> receiver_;
};

TEST_F(ByodPageTest, ConstructionShowsTheIllustrationAndHidesTheDialogs) {
  ByodPage fresh;
  EXPECT_EQ(Child<QStackedWidget>(&fresh, "rootStackedWidget")->currentWidget()->objectName(), "content");
  EXPECT_EQ(Child<QStackedWidget>(&fresh, "stackedWidget")->currentWidget()->objectName(), "byom_img");
  EXPECT_EQ(Child<QLabel>(&fresh, "title")->font().pixelSize(), 18);
  EXPECT_EQ(Child<QLabel>(&fresh, "description")->font().pixelSize(), 12);
  EXPECT_EQ(Child<QLabel>(&fresh, "title")->text(), "BYOM High Quality Mixed Conference");
  EXPECT_EQ(fresh.size(), QSize(786, 681));
  // Step 2 shows whole, its row as high as its lines.
  auto* step2 = Child<QLabel>(&fresh, "step2_title");
  EXPECT_EQ(step2->text(), "In a video conference, adjust the following settings:Microphone and speaker switch "
                           "to ZENTOR-Audio,Camera switch to ZENTOR-Camera");
  EXPECT_TRUE(step2->toolTip().isEmpty());
  EXPECT_GE(step2->maximumHeight(), step2->heightForWidth(step2->maximumWidth()));
  EXPECT_EQ(Child<QWidget>(&fresh, "step2_widget")->maximumHeight(), step2->maximumHeight());
  // No receiver yet: an empty name.
  EXPECT_NE(Child<QLabel>(&fresh, "step1_title")->text().indexOf("Enabling &quot;&quot; audio/video devices"), -1)
      << Child<QLabel>(&fresh, "step1_title")->text().toStdString();
  for (const char* cls : {"LoadingDialog", "CodeVerifyDialog", "ByodDriverInstallDialog"}) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->inherits(cls)) {
        EXPECT_FALSE(w->isVisible()) << cls;
      }
    }
  }
  EXPECT_FALSE(Visible(Success()));
  EXPECT_EQ(MainSwitch()->property("opend").toBool(), false);
  fresh.resize(786, 681);
  fresh.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh, kWait));
  testsupport::SaveScreenshot(&fresh, kLabel, "content_idle");
}

// The page's second step names the sound devices the user picks in a video
// conference: in every language the name is the one the sound settings list
// for the virtual microphone and speaker.
TEST(ByodTexts, EveryLanguageNamesTheSoundDevicesAsTheSystemListsThem) {
  const QString device = QString::fromLatin1(platform::PulseDriverDevices::kDeviceName);
  const QString source = QStringLiteral(
      "In a video conference, adjust the following settings:Microphone and speaker switch to "
      "ZENTOR-Audio,Camera switch to ZENTOR-Camera");
  EXPECT_TRUE(source.contains(device));
  const QStringList files = QDir(QStringLiteral(KV_TRANSLATIONS_DIR)).entryList({QStringLiteral("*.ts")});
  ASSERT_EQ(files.size(), 16);
  for (const QString& file : files) {
    int found = 0;
    for (const tstest::TsMessage& m : tstest::ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/") + file)) {
      if (m.context != QLatin1String("ByodPage") || m.source != source) continue;
      ++found;
      ASSERT_EQ(m.translations.size(), 1) << file.toStdString();
      EXPECT_TRUE(m.translations.front().contains(device)) << file.toStdString() << ": "
                                                           << m.translations.front().toStdString();
    }
    EXPECT_EQ(found, 1) << file.toStdString();
  }
}

TEST_F(ByodPageTest, ConnectTakesTheNameAndQueriesTheDevices) {
  struct Case {
    const char* name;
    std::string device;
    std::vector<std::string> holds;
    std::string row = "";
  };
  const Case cases[] = {
      {"plain", "Meeting Room", {"Enabling &quot;<font color=#4981F2>Meeting Room</font>&quot; audio/video devices"}},
      {"markup", "<b>x</b>&", {"<font color=#4981F2>&lt;b&gt;x&lt;/b&gt;&amp;</font>"}},
      {"emoji", "Room \xF0\x9F\x98\x80",
       {"<font color=#4981F2>Room <font style='font-size: 10px; color:#4981F2;'>\xF0\x9F\x98\x80</font></font>"}},
      {"elided", std::string(60, 'W'), {"<font color=#4981F2>WWW", "</font>"}},
      // A receiver that sends no name: the row the user picked names it.
      {"no name: the row's", "", {"Enabling &quot;<font color=#4981F2>Room &lt;i&gt;R&lt;/i&gt;</font>&quot;"},
       "Room <i>R</i>"},
      {"no name, no row", "", {"Enabling &quot;<font color=#4981F2>Unknown device</font>&quot;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Release();
    MakeServer();
    ASSERT_NO_FATAL_FAILURE(Connect(c.device, c.row));
    const std::string text = Child<QLabel>(page_.get(), "step1_title")->text().toStdString();
    for (const std::string& piece : c.holds) EXPECT_NE(text.find(piece), std::string::npos) << text;
    if (std::string(c.name) == "elided") {
      // Cut inside the name: the blue runs to the end of the elided text.
      EXPECT_EQ(text.find("audio/video"), std::string::npos) << text;
      EXPECT_EQ(text.substr(text.size() - 7), "</font>") << text;
    }
    EXPECT_EQ(Picture()->currentWidget()->objectName(), "byom_img");
    EXPECT_TRUE(CameraRow()->isVisibleTo(page_.get()));
    EXPECT_TRUE(MicRow()->isVisibleTo(page_.get()));
  }
}

TEST_F(ByodPageTest, DeviceListsChooseTheRows) {
  struct Case {
    const char* name;
    json list;
    bool camera_row;
    bool mic_row;
    bool camera_id;  // a camera id is taken
  };
  const Case cases[] = {
      {"no camera", Devices({Device(kMic, 2, "mic 3")}), false, true, false},
      {"two cameras", Devices({Device(2, 1, "camera 2"), Device(kCamera, 1, "camera 1"), Device(kMic, 2, "mic")}), true,
       true, true},
      {"camera and mic", Devices({Device(kCamera, 1, "camera 1"), Device(kMic, 2, "mic 3"), Device(9, 255, "x")}), true,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LogMark mark;
    server_->Send(0, 202, {{"deviceList", c.list}});
    // The size of this list, not the list the receiver sent at the connect.
    const std::string size = "UpdateDeviceList, size: " + std::to_string(c.list.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count(size) == 1; }, 30000));
    EXPECT_EQ(CameraRow()->isVisibleTo(page_.get()), c.camera_row);
    EXPECT_EQ(MicRow()->isVisibleTo(page_.get()), c.mic_row);
    EXPECT_TRUE(SpeakerRow()->isVisibleTo(page_.get()));
    if (c.camera_id) {
      // The first camera in the order the list arrived in.
      const auto found = mark.Since("found byod device: camera");
      ASSERT_FALSE(found.empty());
      const std::string first = found[0].substr(found[0].rfind("id: ") + 4);
      EXPECT_EQ(mark.Count("set camera id " + first), 1u);
      EXPECT_EQ(mark.Count("set camera id"), 1u);
    } else {
      EXPECT_EQ(mark.Count("set camera id"), 0u);
      // The main switch never asks for a camera the receiver lacks.
      const LogMark start;
      emit MainSwitch()->clicked(false);
      EXPECT_EQ(start.Count("try start byom,funcs: 110"), 1u);
      EXPECT_EQ(start.Count("ToggleCamera"), 0u);
      ASSERT_TRUE(QTest::qWaitFor([&] { return MicRow()->IsOpend() && SpeakerRow()->IsOpend(); }, 30000));
      emit MainSwitch()->clicked(false);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !MicRow()->IsOpend(); }, 30000));
      EXPECT_FALSE(SpeakerRow()->IsOpend());
    }
  }
  // A list without a camera while the camera is on: row hidden, preview
  // stopped, nothing asked of the receiver. (The receiver then reports the
  // camera removed, which turns the row off.)
  StartCamera();
  const size_t stops = Stops();
  const LogMark mark;
  server_->Send(0, 202, {{"deviceList", Devices({Device(kMic, 2, "mic 3")})}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("UpdateDeviceList, size: 1") == 1; }, 30000));
  EXPECT_FALSE(CameraRow()->isVisibleTo(page_.get()));
  EXPECT_EQ(mark.Count("Controller call Stop"), 0u);
  EXPECT_EQ(mark.Count("set camera id"), 0u);
  EXPECT_EQ(Stops(), stops);
}

TEST_F(ByodPageTest, CameraOnStartsThePreview) {
  const LogMark mark;
  Click(CameraRow(), "camera_btn");
  EXPECT_EQ(historytest::EventCount(mark, "open_share_cam"), 1u);
  EXPECT_EQ(mark.Count("not support code verify"), 1u);
  ASSERT_TRUE(Visible(Loading()));
  EXPECT_EQ(TitleOf(Loading()), "Waiting for peer consent");
  ASSERT_TRUE(QTest::qWaitFor([&] { return CameraRow()->IsOpend(); }, 30000));
  EXPECT_EQ(Starts(kCamera), 1u);
  EXPECT_EQ(mark.Count("Controller call EnableRotation180 false"), 1u);
  EXPECT_FALSE(Visible(Loading()));
  ASSERT_TRUE(Visible(Success()));
  testsupport::SaveDialogScreenshot(Success(), kLabel, "open_success");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Picture()->currentWidget()->objectName() == "byom_preview"; }, 30000));
  EXPECT_GE(mark.Count("byom show camera preview"), 1u);
  page().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get(), kWait));
  auto* preview = Child<QWidget>(page_.get(), "preview");
  // The decoded picture, not the translucent placeholder.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage image = preview->grab().toImage();
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        return centre.alpha() == 255;
      },
      30000));
  testsupport::SaveScreenshot(page_.get(), kLabel, "camera_preview");
  EXPECT_TRUE(MainSwitch()->property("opend").toBool() == false);
}

TEST_F(ByodPageTest, OneByOneFramesAreDropped) {
  server_->SetCameraUnits({});  // the camera starts without a stream
  StartCamera();
  ASSERT_EQ(Picture()->currentWidget()->objectName(), "byom_img");
  auto service = controller_->GetBYODClientService();
  struct Case {
    uint32_t width, height;
    size_t shows;
  };
  for (const Case& c : {Case{1, 1, 0}, Case{640, 1, 0}, Case{4, 4, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const LogMark mark;
    emit service->CameraPreviewDataUpdate(std::make_shared<virtual_device::RGB24VideoFrame>(
        virtual_device::Resolution{c.width, c.height}, virtual_device::VideoTimePoint{}));
    historytest::Drain(page_.get());
    EXPECT_EQ(mark.Count("byom show camera preview"), c.shows);
    EXPECT_EQ(Picture()->currentWidget()->objectName(), c.shows ? "byom_preview" : "byom_img");
  }
}

TEST_F(ByodPageTest, MainSwitchAsksOneFunctionAtATime) {
  struct Case {
    const char* name;
    bool camera_on;
    const char* first;  // the first start line
  };
  const Case cases[] = {{"all off", false, "try start byom,funcs: 111"}, {"camera on", true, "try start byom,funcs: 110"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.camera_on) StartCamera();
    const size_t camera_starts = Starts(kCamera);
    const size_t mic_starts = Starts(kMic);
    const LogMark mark;
    emit MainSwitch()->clicked(false);
    EXPECT_EQ(mark.Count(c.first), 1u);
    EXPECT_EQ(historytest::EventCount(mark, "open_share_all_device"), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return SpeakerRow()->IsOpend(); }, 30000));
    EXPECT_TRUE(CameraRow()->IsOpend());
    EXPECT_TRUE(MicRow()->IsOpend());
    EXPECT_EQ(Starts(kCamera), c.camera_on ? camera_starts : camera_starts + 1);
    EXPECT_EQ(Starts(kMic), mic_starts + 1);
    // One at a time: the microphone is asked after the camera's start, the
    // speaker after the microphone's.
    const auto lines = mark.Since("Toggle");
    std::vector<std::string> order;
    for (const auto& line : lines) {
      for (const char* asked : {"ToggleCamera: true", "ToggleMic: true", "ToggleSpeaker: true"}) {
        if (line.find(asked) != std::string::npos) order.push_back(asked);
      }
    }
    const std::vector<std::string> expected =
        c.camera_on ? std::vector<std::string>{"ToggleMic: true", "ToggleSpeaker: true"}
                    : std::vector<std::string>{"ToggleCamera: true", "ToggleMic: true", "ToggleSpeaker: true"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(mark.Count("Controller call SetAudioStart true true"), 1u);
    EXPECT_TRUE(DataCenter::GetByodData()->GetSpeakerHasStarted());
    EXPECT_TRUE(MainSwitch()->property("opend").toBool());
    EXPECT_TRUE(Visible(Success()));

    // Everything on: all stop at once, no loading dialog.
    const LogMark stop;
    emit MainSwitch()->clicked(false);
    EXPECT_EQ(stop.Count("try stop byom,funcs: 111"), 1u);
    EXPECT_EQ(stop.Count("set loading visiable: true"), 0u);
    EXPECT_FALSE(SpeakerRow()->IsOpend());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !CameraRow()->IsOpend() && !MicRow()->IsOpend(); }, 30000));
    EXPECT_FALSE(DataCenter::GetByodData()->GetSpeakerHasStarted());
    EXPECT_FALSE(MainSwitch()->property("opend").toBool());
  }
}

TEST_F(ByodPageTest, StartErrorsShowTheirTitles) {
  struct Case {
    int code;
    const char* title;  // null: no error dialog
  };
  const Case cases[] = {{1, "Driver init error, please try again"},
                        {2, "Driver init error, please try again"},
                        {3, "Driver init error, please try again"},
                        {-9013, "Device removed"},
                        {-9007, "Device removed"},
                        {-9011, "Receiver function not opened"},
                        {-9006, "Someone is using it, please try again later"},
                        {-9002, "Someone is using it, please try again later"},
                        {-9001, "Request denied"},
                        {-9004, "Unknow error code:-9004"},
                        {-9012, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    server_->SetStartReply(kCamera, json{{"resultType", c.code}});
    const LogMark mark;
    const size_t mic_starts = Starts(kMic);
    // All off: the camera's error drops the microphone and the speaker.
    emit MainSwitch()->clicked(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("func 1 error: " + std::to_string(c.code)) == 1; }, 30000));
    EXPECT_FALSE(Visible(Loading()));
    EXPECT_FALSE(Visible(Success()));
    EXPECT_FALSE(CameraRow()->IsOpend());
    EXPECT_EQ(Picture()->currentWidget()->objectName(), "byom_img");
    QCoreApplication::processEvents();
    EXPECT_EQ(Starts(kMic), mic_starts);
    EXPECT_FALSE(MicRow()->IsOpend());
    EXPECT_FALSE(SpeakerRow()->IsOpend());
    QWidget* error = Error();
    ASSERT_TRUE(error);
    if (c.title) {
      EXPECT_TRUE(error->isVisible());
      EXPECT_EQ(TitleOf(error), c.title);
      testsupport::SaveDialogScreenshot(error, kLabel, QStringLiteral("error_%1").arg(c.code));
    } else {
      EXPECT_FALSE(error->isVisible());
    }
    if (error) error->hide();
    // The pending mask is empty: a later confirmation shows success at once.
    EXPECT_EQ(mark.Count("Speaker"), 0u);
  }
}

TEST_F(ByodPageTest, AskingForACameraThatShowsOnEndsWithCodeZero) {
  StartCamera();
  const LogMark mark;
  // A second "on" from the row, as a click on a stale row would ask.
  emit CameraRow()->CameraToggleClicked(true);
  EXPECT_EQ(mark.Count("already ..."), 1u);
  ASSERT_TRUE(Visible(Error()));
  EXPECT_EQ(TitleOf(Error()), "Unknow error code:0");
  EXPECT_FALSE(CameraRow()->IsOpend());
}

TEST_F(ByodPageTest, CancelStopsThePendingFunctions) {
  server_->SetStartReply(kCamera, nullptr);  // no answer: the start stays pending
  const LogMark mark;
  emit MainSwitch()->clicked(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Starts(kCamera) == 1; }, 30000));
  ASSERT_TRUE(Visible(Loading()));
  auto* loading = static_cast<LoadingDialog*>(Loading());
  emit loading->minorBtnClicked();
  EXPECT_FALSE(Visible(Loading()));
  EXPECT_FALSE(CameraRow()->IsOpend());
  EXPECT_FALSE(MicRow()->IsOpend());
  EXPECT_FALSE(SpeakerRow()->IsOpend());
  EXPECT_EQ(mark.Count("Controller call Stop " + std::to_string(kCamera)), 1u);
  EXPECT_EQ(mark.Count("Controller call Stop " + std::to_string(kMic)), 1u);
  // Mask 0: a late verdict finds nothing pending and starts nothing.
  EXPECT_EQ(mark.Count("ToggleMic"), 0u);
}

TEST_F(ByodPageTest, SpeakerOffWhileMirroringKeepsTheMirrorsAudio) {
  Click(SpeakerRow(), "open_btn");
  ASSERT_TRUE(SpeakerRow()->IsOpend());
  ASSERT_TRUE(DataCenter::GetByodData()->GetSpeakerHasStarted());
  DataCenter::GetMirrorData()->SetMirrorStatus(true);
  const LogMark mark;
  Click(SpeakerRow(), "open_btn");
  DataCenter::GetMirrorData()->SetMirrorStatus(false);
  EXPECT_EQ(mark.Count("Controller call SetAudioStart"), 0u);
  EXPECT_FALSE(SpeakerRow()->IsOpend());
  EXPECT_FALSE(DataCenter::GetByodData()->GetSpeakerHasStarted());
}

TEST_F(ByodPageTest, FlipTurnsTheReceiversPicture) {
  StartCamera();
  const LogMark mark;
  Click(CameraRow(), "flip_btn");
  EXPECT_EQ(mark.Count("Controller call EnableRotation180 true"), 1u);
  EXPECT_EQ(mark.Count("camera set rotation180: true"), 1u);
  EXPECT_EQ(Child<QPushButton>(CameraRow(), "flip_btn")->property("opend").toString(), "true");
}

TEST_F(ByodPageTest, DisablePreviewVariableAtConnect) {
  struct Case {
    const char* value;
    size_t calls;
  };
  for (const Case& c : {Case{"1", 1}, Case{"", 0}}) {
    SCOPED_TRACE(c.value);
    testsupport::EnvGuard env("DISABLE_BYOM_PREVIEW", c.value);
    const LogMark mark;
    DataCenter::GetConnectionData()->SetConnected(true);
    EXPECT_EQ(mark.Count("Controller call SetEnablePreviewData false"), c.calls);
  }
}

TEST_F(ByodPageTest, TestSoundRestartsFromTheBeginning) {
  const LogMark mark;
  for (int i = 0; i < 2; ++i) emit SpeakerRow()->TestAudioClicked();
  EXPECT_EQ(mark.Count("init test player"), 1u);
  EXPECT_EQ(mark.Count("play test audio"), 4u);  // each click: "play test audio" and "... end"
  EXPECT_EQ(mark.Count("play test audio end"), 2u);
  auto* player = page_->findChild<QMediaPlayer*>();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->media().request().url(), QUrl("qrc:/sound/test_audio.mp3"));
  EXPECT_EQ(player->position(), 0);
  EXPECT_EQ(page_->findChildren<QMediaPlayer*>().size(), 1);
}

TEST_F(ByodPageTest, DisconnectHidesTheWaitingDialogs) {
  // A refused start leaves its error dialog; the next start waits.
  server_->SetStartReply(kCamera, json{{"resultType", -9001}});
  Click(CameraRow(), "camera_btn");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Visible(Error()); }, 30000));
  QWidget* error = Error();
  EXPECT_EQ(TitleOf(error), "Request denied");
  server_->SetStartReply(kCamera, nullptr);
  emit MainSwitch()->clicked(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Starts(kCamera) == 2; }, 30000));
  ASSERT_TRUE(Visible(Loading()));
  DataCenter::GetConnectionData()->SetConnected(false);
  EXPECT_FALSE(Visible(Loading()));
  EXPECT_FALSE(Visible(CodeDialog()));
  EXPECT_TRUE(error->isVisible());
  EXPECT_FALSE(CameraRow()->IsOpend());
  error->hide();
}

// The receiver asks for a code for BYOD.
class ByodPageCodeTest : public ByodPageTest {
 protected:
  void BeforeConnect() override {
    panel_ = std::make_shared<testpeer::CodeVerifyPanel>();
    panel_->SetSetup(json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"byod", 1}}}});
    panel_->SetCode("482913");
  }
  size_t Applies() const {
    size_t n = 0;
    for (const auto& m : panel_->Messages()) n += m.json.value("id", 0) == 1;
    return n;
  }
};

TEST_F(ByodPageCodeTest, TheCodeGatesTheFirstStartOfEachConnection) {
  auto verify = controller_->GetCodeVerifyClientService();
  testsupport::CrossThreadSpy checked(verify.get(), &CodeVerifyClientService::Checked);
  const LogMark mark;
  Click(CameraRow(), "camera_btn");
  ASSERT_TRUE(Visible(CodeDialog()));
  EXPECT_EQ(mark.Count("Controller call Apply 1"), 1u);
  EXPECT_EQ(Starts(kCamera), 0u);

  emit CodeDialog()->inputChanged(QStringLiteral("48291"));
  EXPECT_EQ(mark.Count("Controller call Check"), 0u);
  emit CodeDialog()->inputChanged(QStringLiteral("000000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return checked.count() == 1; }, 30000));
  EXPECT_TRUE(Visible(CodeDialog()));
  EXPECT_EQ(Starts(kCamera), 0u);
  emit CodeDialog()->inputChanged(QStringLiteral("482913"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return CameraRow()->IsOpend(); }, 30000));
  EXPECT_FALSE(Visible(CodeDialog()));

  // Inside the window no code; at 30 minutes again.
  struct Case {
    std::chrono::nanoseconds after;
    bool asks;
  };
  const auto accepted = now_;
  for (const Case& c : {Case{29min + 59s, false}, Case{30min, true}}) {
    SCOPED_TRACE(c.after.count());
    now_ = accepted + c.after;
    const LogMark again;
    Click(MicRow(), "switch_btn");
    EXPECT_EQ(again.Count("Controller call Apply 1"), c.asks ? 1u : 0u);
    if (!c.asks) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return MicRow()->IsOpend(); }, 30000));
      Click(MicRow(), "switch_btn");
      ASSERT_TRUE(QTest::qWaitFor([&] { return !MicRow()->IsOpend(); }, 30000));
    } else {
      EXPECT_TRUE(Visible(CodeDialog()));
      // Closing abandons and clears the pending mask.
      emit CodeDialog()->closeClicked();
      EXPECT_GE(again.Count("Controller call Abandon"), 1u);
      EXPECT_FALSE(Visible(CodeDialog()));
      // A verdict after the close changes nothing; the mask is empty.
      emit verify->Checked(true);
      QCoreApplication::processEvents();
      EXPECT_EQ(again.Count("byom code verify, result: true, dialog: false, type: 0"), 1u);
      EXPECT_FALSE(MicRow()->IsOpend());
      EXPECT_EQ(again.Count("ToggleMic"), 0u);
    }
  }
  // A reconnect forgets the code.
  now_ = accepted + 1min;
  DataCenter::GetConnectionData()->SetConnected(true);
  const LogMark reconnect;
  Click(MicRow(), "switch_btn");
  EXPECT_EQ(reconnect.Count("Controller call Apply 1"), 1u);
  EXPECT_TRUE(Visible(CodeDialog()));
  testsupport::SaveScreenshot(CodeDialog(), kLabel, "code_dialog");
  // A receiver time-out: state 2, the mask kept.
  emit verify->Timeout();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Visible(CodeDialog()));
  EXPECT_EQ(reconnect.Count("funcs"), 0u);
  // The pending microphone is still in the mask (2), unlike after a close.
  emit verify->Checked(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(reconnect.Count("byom code verify, result: false, dialog: false, type: 2"), 1u);
}

}  // namespace
}  // namespace byodtest
