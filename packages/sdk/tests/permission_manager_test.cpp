// The permission manager over the simulated permission store, the recording
// command runner and URL opener. Each scenario runs in a fresh process: the
// manager and its once-per-process steps live as long as the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <unistd.h>

#include "orrin/utils/permission/permission_manager.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "platform/bundle/bundle.h"
#include "platform/bundle/plist.h"
#include "platform/capture/screen_capture.h"
#include "platform/capture/stream_capture.h"
#include "platform/window_list.h"
#include "platform/command/command_runner.h"
#include "platform/defaults/user_defaults.h"
#include "platform/permission/permission_store.h"
#include "platform/system_version.h"
#include "platform/workspace/url_opener.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"

namespace {

using kvs::utils::PermissionManager;

constexpr char kBundleId[] = "com.corvane.client.test";
const std::string kPane = "x-apple.systempreferences:com.apple.preference.security?Privacy_";

// A fresh HOME, XDG folders and preferences folder shared by the scenarios
// of one test (so a flag survives into the next process).
class PermissionTest : public ::testing::Test {
 protected:
  std::map<std::string, std::optional<std::string>> Env() const {
    return {{"HOME", home_.path()},
            {"XDG_CONFIG_HOME", home_.path() + "/config"},
            {"XDG_DATA_HOME", home_.path() + "/data"},
            {"PLATFORM_PREFERENCES_DIR", home_.path() + "/prefs"},
            {"PLATFORM_SYSTEM_VERSION", std::nullopt},
            {"PLATFORM_MAIN_BUNDLE", std::nullopt}};
  }
  void InChild(const std::function<void()>& body) const {
    const auto r = testsupport::RunInChild(Env(), body);
    EXPECT_TRUE(r.Ok()) << r.out << r.err;
  }
  std::string Prefs() const { return home_.path() + "/prefs"; }
  testsupport::TempDir home_{"permission"};
};

// A main bundle with the test identifier, and recording runner and opener.
struct Recorded {
  Recorded() {
    std::filesystem::create_directories(dir.path() + "/Client.app/Contents");
    platform::WritePlistFile(dir.path() + "/Client.app/Contents/Info.plist",
                             platform::PlistValue::Dict({{"CFBundleIdentifier", platform::PlistValue::String(kBundleId)}}));
    platform::UrlOpener::Shared().Reset();
  }
  std::vector<platform::CommandStep> Steps() const { return runner->Steps(); }
  std::vector<std::string> Opened() const { return platform::UrlOpener::Shared().Opened(); }

  testsupport::TempDir dir{"bundle"};
  platform::ScopedMainBundle bundle{dir.path() + "/Client.app"};
  std::shared_ptr<platform::RecordingCommandRunner> runner = std::make_shared<platform::RecordingCommandRunner>();
  platform::ScopedCommandRunner scoped{runner};
};

size_t PermissionLogLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

platform::SystemVersion Version(int major, int minor) { return platform::SystemVersion{major, minor, 0}; }

TEST_F(PermissionTest, PostEventTrustedAndUntrusted) {
  InChild([] {
    Recorded rec;
    auto* pm = PermissionManager::GetInstance();
    EXPECT_TRUE(pm->CheckPostEventAccess());
    EXPECT_EQ(PermissionLogLines("CheckPostEventAccess = true"), 1u);
    pm->RequestPostEventAccess();
    EXPECT_TRUE(rec.Steps().empty());
    EXPECT_EQ(platform::SimulatedPermissions()->accessibility_prompts(), 1);
    EXPECT_EQ(PermissionLogLines("RequestPostEventEnd"), 1u);
    EXPECT_EQ(rec.Opened(), std::vector<std::string>{kPane + "Accessibility"});
  });
  InChild([] {
    Recorded rec;
    platform::SimulatedPermissions()->SetAccessibilityTrusted(false);
    auto* pm = PermissionManager::GetInstance();
    EXPECT_FALSE(pm->CheckPostEventAccess());
    pm->RequestPostEventAccess();
    pm->RequestPostEventAccess();
    const std::vector<platform::CommandStep> reset{{"tccutil", "reset", "Accessibility", kBundleId}};
    EXPECT_EQ(rec.Steps(), reset);  // once per process
    EXPECT_EQ(platform::SimulatedPermissions()->accessibility_prompts(), 2);
    EXPECT_EQ(PermissionLogLines("RequestPostEventEnd"), 0u);
    EXPECT_EQ(PermissionLogLines("ResetPostEventAccess"), 1u);
    EXPECT_EQ(rec.Opened(), std::vector<std::string>(2, kPane + "Accessibility"));
  });
  InChild([] {
    Recorded rec;
    platform::ScopedSystemVersion old(Version(10, 13));
    platform::SimulatedPermissions()->SetAccessibilityTrusted(false);
    auto* pm = PermissionManager::GetInstance();
    EXPECT_TRUE(pm->CheckPostEventAccess());
    pm->RequestPostEventAccess();
    EXPECT_EQ(PermissionLogLines("CheckPostEventAccess"), 0u);
    EXPECT_EQ(PermissionLogLines("RequestPostEventAccess"), 1u);
    EXPECT_TRUE(rec.Steps().empty());
    EXPECT_TRUE(rec.Opened().empty());
    EXPECT_EQ(platform::SimulatedPermissions()->accessibility_prompts(), 0);
  });
}

TEST_F(PermissionTest, LocationStatusAndRequests) {
  InChild([] {
    auto store = platform::SimulatedPermissions();
    auto* pm = PermissionManager::GetInstance();
    const struct {
      int status;
      bool granted;
    } cases[] = {{3, true}, {4, false}, {0, false}};
    for (const auto& c : cases) {
      store->SetLocationStatus(c.status);
      EXPECT_EQ(pm->CheckLocationAccess(), c.granted) << c.status;
      EXPECT_EQ(PermissionLogLines("CheckLocationAccess = " + std::to_string(c.status)), 1u) << c.status;
    }
    EXPECT_EQ(store->location_requests(), 1);
    EXPECT_EQ(PermissionLogLines("requestAlwaysAuthorization"), 1u);

    Recorded rec;
    pm->RequestLocationAccessAndOpenPreference();
    pm->RequestLocationAccessAndOpenPreference();
    EXPECT_EQ(store->location_requests(), 3);
    EXPECT_EQ(rec.Opened(), std::vector<std::string>(2, kPane + "LocationServices"));
  });
  InChild([] {
    Recorded rec;
    platform::ScopedSystemVersion old(Version(10, 15));
    auto store = platform::SimulatedPermissions();
    store->SetLocationStatus(2);
    auto* pm = PermissionManager::GetInstance();
    EXPECT_TRUE(pm->CheckLocationAccess());
    pm->RequestLocationAccessAndOpenPreference();
    EXPECT_EQ(PermissionLogLines("CheckLocationAccess"), 0u);
    EXPECT_EQ(PermissionLogLines("RequestLocationAccess"), 1u);
    EXPECT_EQ(PermissionLogLines("OpenLocationPreference"), 1u);
    EXPECT_EQ(PermissionLogLines("requestAlwaysAuthorization"), 0u);
    EXPECT_EQ(store->location_requests(), 0);
    EXPECT_TRUE(rec.Opened().empty());
  });
}

TEST_F(PermissionTest, BluetoothCheckAndRequestAcrossProcesses) {
  InChild([] {
    auto store = platform::SimulatedPermissions();
    auto* pm = PermissionManager::GetInstance();
    EXPECT_TRUE(pm->CheckBluetoothAccess());
    store->SetBluetoothAuthorization(2);
    EXPECT_FALSE(pm->CheckBluetoothAccess());
    EXPECT_EQ(PermissionLogLines("CheckBluetoothAccess = true"), 1u);
    EXPECT_EQ(PermissionLogLines("CheckBluetoothAccess = false"), 1u);
    EXPECT_EQ(store->central_managers(), 0);
  });
  InChild([] {
    platform::ScopedSystemVersion old(Version(10, 14));
    auto store = platform::SimulatedPermissions();
    store->SetBluetoothAuthorization(2);  // not asked below 10.15
    auto* pm = PermissionManager::GetInstance();
    EXPECT_TRUE(pm->CheckBluetoothAccess());
    {
      platform::ScopedBluetoothPower off(platform::BluetoothPower::kOff);
      EXPECT_FALSE(pm->CheckBluetoothAccess());
    }
    {
      platform::ScopedBluetoothPower none(platform::BluetoothPower::kNoController);
      EXPECT_FALSE(pm->CheckBluetoothAccess());
    }
    EXPECT_EQ(store->central_managers(), 1);
  });
  InChild([] {
    Recorded rec;
    auto* pm = PermissionManager::GetInstance();
    pm->RequestBluetoothAccess();
    EXPECT_EQ(platform::SimulatedPermissions()->central_managers(), 1);
    EXPECT_TRUE(rec.Opened().empty());
    EXPECT_EQ(platform::UserDefaults("CorvaneClient").IntegerForKey("BluetoothRequestKey"), 1);
    pm->RequestBluetoothAccess();
    EXPECT_EQ(platform::SimulatedPermissions()->central_managers(), 1);
    EXPECT_EQ(rec.Opened(), std::vector<std::string>{kPane + "Bluetooth"});
  });
  InChild([] {
    Recorded rec;
    PermissionManager::GetInstance()->RequestBluetoothAccess();
    EXPECT_EQ(platform::SimulatedPermissions()->central_managers(), 0);
    EXPECT_EQ(rec.Opened(), std::vector<std::string>{kPane + "Bluetooth"});
  });
}

TEST_F(PermissionTest, MicrophoneCheckAndRequestAcrossProcesses) {
  InChild([] {
    Recorded rec;
    auto store = platform::SimulatedPermissions();
    auto* pm = PermissionManager::GetInstance();
    EXPECT_TRUE(pm->CheckMicrophoneAccess());
    store->SetMicrophoneStatus(2);
    EXPECT_FALSE(pm->CheckMicrophoneAccess());
    EXPECT_EQ(PermissionLogLines("CheckMicrophoneAccess = 3"), 1u);
    EXPECT_EQ(PermissionLogLines("CheckMicrophoneAccess = 2"), 1u);
    pm->RequestMicrophoneAccess();
    EXPECT_EQ(store->microphone_requests(), 1);
    EXPECT_TRUE(rec.Opened().empty());
  });
  InChild([] {
    Recorded rec;
    PermissionManager::GetInstance()->RequestMicrophoneAccess();
    EXPECT_EQ(platform::SimulatedPermissions()->microphone_requests(), 0);
    EXPECT_EQ(rec.Opened(), std::vector<std::string>{kPane + "Microphone"});
  });
  InChild([] {
    Recorded rec;
    platform::ScopedSystemVersion old(Version(10, 13));
    PermissionManager::GetInstance()->RequestMicrophoneAccess();
    EXPECT_EQ(PermissionLogLines("RequestMicrophoneAccess"), 1u);
    EXPECT_EQ(PermissionLogLines("OpenMicrophonePreference"), 0u);
    EXPECT_EQ(platform::SimulatedPermissions()->microphone_requests(), 0);
    EXPECT_TRUE(rec.Opened().empty());
  });
}

TEST_F(PermissionTest, UnreadableDefaultsFileReadsFalseAndIsRewritten) {
  std::filesystem::create_directories(Prefs());
  std::ofstream(Prefs() + "/CorvaneClient.plist") << "not a property list";
  InChild([] {
    Recorded rec;
    PermissionManager::GetInstance()->RequestMicrophoneAccess();
    EXPECT_EQ(platform::SimulatedPermissions()->microphone_requests(), 1);
    EXPECT_TRUE(rec.Opened().empty());
  });
  const auto parsed = platform::ReadPlistDictionary(Prefs() + "/CorvaneClient.plist");
  ASSERT_TRUE(parsed.has_value());
  ASSERT_NE(parsed->Find("MicrophoneAccessKey"), nullptr);
}

// Records the display streams made and released.
class RecordingScreenCapture : public platform::ScreenCapture {
 public:
  struct Made {
    uint32_t display, width, height;
    platform::PixelFormatType format;
  };
  class Stream : public platform::DisplayStream {
   public:
    explicit Stream(RecordingScreenCapture* owner) : owner_(owner) {}
    ~Stream() override { ++owner_->released; }
    int32_t Start() override { return platform::kCaptureSuccess; }
    int32_t Stop() override { return platform::kCaptureInvalidOperation; }

   private:
    RecordingScreenCapture* owner_;
  };
  std::unique_ptr<platform::DisplayStream> CreateDisplayStream(uint32_t display, uint32_t width, uint32_t height,
                                                               platform::PixelFormatType format,
                                                               const platform::DisplayStreamProperties&,
                                                               std::shared_ptr<platform::SerialQueue>,
                                                               platform::DisplayStreamHandler) override {
    made.push_back({display, width, height, format});
    return std::make_unique<Stream>(this);
  }
  std::shared_ptr<platform::CapturedImage> ImageOfBounds(const platform::CaptureBounds&) override { return nullptr; }
  std::shared_ptr<platform::CapturedImage> ImageOfWindows(const platform::CaptureBounds&,
                                                          const std::vector<uint32_t>&) override {
    return nullptr;
  }
  std::shared_ptr<platform::CapturedImage> ImageOfWindow(uint32_t) override { return nullptr; }
  std::optional<platform::CursorImage> Cursor() override { return std::nullopt; }
  std::optional<platform::PointerLocation> Pointer() override { return std::nullopt; }

  std::vector<Made> made;
  int released = 0;
};

// A desktop that shows only this program's windows; recording capture layers.
struct OnlyOurWindows {
  OnlyOurWindows() {
    platform::SimulatedWindowList::Window w;
    w.info.number = 1;
    w.info.title = "Ours";
    w.info.pid = static_cast<uint32_t>(::getpid());
    list->Put(w);
    platform::WindowList::Set(list);
    platform::ScreenCapture::Set(capture);
    platform::StreamCapture::Set(layer);
  }
  std::shared_ptr<platform::SimulatedWindowList> list = std::make_shared<platform::SimulatedWindowList>();
  std::shared_ptr<RecordingScreenCapture> capture = std::make_shared<RecordingScreenCapture>();
  std::shared_ptr<platform::StreamCapture> layer = std::make_shared<platform::StreamCapture>(capture);
};

TEST_F(PermissionTest, ScreenCaptureCheckWithoutWindowListOrBelow1015) {
  InChild([] {
    platform::WindowList::Set(nullptr);
    platform::ScreenCapture::Set(nullptr);
    ::unsetenv("DISPLAY");
    ::setenv("PLATFORM_DISABLE_SIMULATED_WINDOWS", "1", 1);
    auto list = platform::WindowList::Get();
    ASSERT_EQ(list, nullptr);
    EXPECT_FALSE(PermissionManager::GetInstance()->CheckScreenCaptureAccess());
    EXPECT_EQ(PermissionLogLines("CheckScreenCaptureAccess"), 0u);
  });
  InChild([] {
    OnlyOurWindows desk;
    platform::ScopedSystemVersion old(Version(10, 14));
    EXPECT_TRUE(PermissionManager::GetInstance()->CheckScreenCaptureAccess());
    EXPECT_EQ(PermissionLogLines("CheckScreenCaptureAccess"), 0u);
  });
}

TEST_F(PermissionTest, ScreenCaptureRequestResetsOnceQueriesAndOpensPane) {
  for (const bool with_error : {false, true}) {
    InChild([with_error] {
      Recorded rec;
      OnlyOurWindows desk;
      desk.layer->SetContentDelay(std::chrono::milliseconds(300));
      if (with_error) desk.layer->SetContentError(platform::StreamError{-3801, "declined"});
      auto* pm = PermissionManager::GetInstance();
      const auto start = std::chrono::steady_clock::now();
      pm->RequestScreenCaptureAccess();
      // The call waited for the query's handler, which came after the delay.
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
      EXPECT_EQ(desk.layer->ContentQueries(), 1);
      const std::vector<platform::CommandStep> reset{{"tccutil", "reset", "ScreenCapture", kBundleId}};
      EXPECT_EQ(rec.Steps(), reset);
      EXPECT_EQ(rec.Opened(), std::vector<std::string>{kPane + "ScreenCapture"});
      EXPECT_TRUE(desk.capture->made.empty());

      pm->RequestScreenCaptureAccess();  // resets nothing more
      EXPECT_EQ(rec.Steps(), reset);
      EXPECT_EQ(desk.layer->ContentQueries(), 2);
      EXPECT_EQ(rec.Opened(), std::vector<std::string>(2, kPane + "ScreenCapture"));
    });
  }
}

TEST_F(PermissionTest, ScreenCaptureRequestOnOlderSystems) {
  InChild([] {
    Recorded rec;
    OnlyOurWindows desk;
    platform::ScopedSystemVersion old(Version(12, 6));
    PermissionManager::GetInstance()->RequestScreenCaptureAccess();
    EXPECT_EQ(desk.layer->ContentQueries(), 0);
    ASSERT_EQ(desk.capture->made.size(), 1u);
    EXPECT_EQ(desk.capture->made[0].display, 0u);
    EXPECT_EQ(desk.capture->made[0].width, 1u);
    EXPECT_EQ(desk.capture->made[0].height, 1u);
    EXPECT_EQ(desk.capture->made[0].format, platform::kPixelFormat32BGRA);
    EXPECT_EQ(desk.capture->released, 1);
    EXPECT_EQ(rec.Steps().size(), 1u);
    EXPECT_EQ(rec.Opened(), std::vector<std::string>{kPane + "ScreenCapture"});
  });
  InChild([] {
    Recorded rec;
    OnlyOurWindows desk;
    platform::ScopedSystemVersion old(Version(10, 14));
    PermissionManager::GetInstance()->RequestScreenCaptureAccess();
    EXPECT_EQ(desk.layer->ContentQueries(), 0);
    EXPECT_TRUE(desk.capture->made.empty());
    EXPECT_TRUE(rec.Steps().empty());  // the check answers true below 10.15
    EXPECT_EQ(rec.Opened(), std::vector<std::string>{kPane + "ScreenCapture"});
  });
  InChild([] {
    // No bundle identifier: no reset command.
    platform::ScopedMainBundle none(std::nullopt);
    auto runner = std::make_shared<platform::RecordingCommandRunner>();
    platform::ScopedCommandRunner scoped(runner);
    OnlyOurWindows desk;
    PermissionManager::GetInstance()->RequestScreenCaptureAccess();
    EXPECT_TRUE(runner->Steps().empty());
    EXPECT_EQ(PermissionLogLines("ResetScreenCaptureAccess"), 1u);
  });
}

}  // namespace
