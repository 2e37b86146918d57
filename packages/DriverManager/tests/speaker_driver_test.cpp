#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "driver_test_support.h"
#include "platform/audio/simulated_audio_hal.h"
#include "platform/command/authorization.h"
#include "platform_testing/sandbox_guard.h"
#include "speaker_driver_manager_impl.h"
#include "testsupport/child_process.h"
#include "testsupport/wait.h"

namespace {

using dm_test::Logged;
using dm_test::MakeBundle;
using platform::SimulatedAudioHal;
using SpeakerImpl = driver_manager::SpeakerDriverManager::SpeakerDriverManagerImpl;
using Keys = std::vector<std::pair<std::string, std::optional<std::string>>>;
namespace fs = std::filesystem;

const char* const kDriver = "ZentorAudio.driver";

Keys DriverKeys(std::optional<std::string> name, std::optional<std::string> version) {
  return {{"CFBundleDisplayName", name}, {"CFBundleShortVersionString", version}};
}

// A fake root with the HAL folder, an application that may ship the driver,
// the user's speaker and microphone as default devices, and stubs of the
// system tools: killall restarts the simulated audio daemon, codesign prints
// the text the test sets.
class SpeakerTest : public ::testing::Test {
 protected:
  explicit SpeakerTest(const std::string& app_name = "Corvane.app")
      : root_(dir_.path() + "/root"), app_(dir_.path() + "/" + app_name), main_bundle_(app_), guard_(auth_),
        scoped_auth_(auth_) {
    fs::create_directories(HalFolder());
    fs::create_directories(app_ + "/Contents/Resources");
    SimulatedAudioHal::DeviceSpec speaker;
    speaker.uid = "speaker";
    speaker.volume = 0.3f;
    speaker_ = hal_->AddDevice(speaker);
    SimulatedAudioHal::DeviceSpec mic;
    mic.uid = "mic";
    mic.stream_directions = {1};
    mic.volume = 0.6f;
    mic_ = hal_->AddDevice(mic);
    hal_->SetDefaultOutputDevice(speaker_);
    hal_->SetDefaultInputDevice(mic_);
    platform::SystemTools::Register("killall", [this](const platform::CommandStep& step) {
      platform::CommandResult r;
      r.status = 1;
      if (step.size() >= 4 && step[2] == "-c" && step[3] == "coreaudiod") {
        if (restart_) hal_->RestartDaemon();
        r.status = 0;
      }
      return r;
    });
    platform::SystemTools::Register("codesign", [this](const platform::CommandStep&) {
      if (on_codesign_) on_codesign_();
      platform::CommandResult r;
      r.status = 0;
      r.err = codesign_text_;
      return r;
    });
    platform::SystemTools::Register("kextunload", [](const platform::CommandStep&) {
      platform::CommandResult r;
      r.status = 0;
      return r;
    });
  }
  ~SpeakerTest() override { platform::SystemTools::Reset(); }

  std::string HalFolder() const { return root_ + "/Library/Audio/Plug-Ins/HAL/"; }
  std::string Shipped() const { return app_ + "/Contents/Resources/" + kDriver; }
  std::string Installed() const { return HalFolder() + kDriver; }
  std::string Kext() const { return root_ + "/System/Library/Extensions/Soundflower.kext"; }
  void Ship(const std::string& version = "2.0") { MakeBundle(Shipped(), DriverKeys("ZentorAudio", version)); }
  void Install(const std::string& version = "1.0") { MakeBundle(Installed(), DriverKeys("ZentorAudio", version)); }
  std::unique_ptr<SpeakerImpl> MakeImpl(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto impl = std::make_unique<SpeakerImpl>();
    SpeakerImpl::Timing t;
    t.wait_limit = limit;
    t.poll_interval = std::chrono::milliseconds(1);
    t.listener_pause = std::chrono::milliseconds(0);
    impl->SetTiming(t);
    return impl;
  }

  dm_test::TempDir dir_;
  std::string root_;
  std::string app_;
  platform::ScopedSystemRoot scoped_root_{root_};
  platform::ScopedMainBundle main_bundle_;
  std::shared_ptr<SimulatedAudioHal> hal_ = std::make_shared<SimulatedAudioHal>();
  platform::ScopedAudioHal scoped_hal_{hal_};
  std::shared_ptr<platform::SimulatedAuthorization> auth_ = std::make_shared<platform::SimulatedAuthorization>();
  platform_testing::SandboxGuard guard_;
  platform::ScopedAuthorization scoped_auth_;
  platform::AudioObjectId speaker_ = 0;
  platform::AudioObjectId mic_ = 0;
  std::string codesign_text_ = "Executable=Soundflower\nAuthority=Developer ID Application: Cycling\n";
  std::function<void()> on_codesign_;
  std::atomic<bool> restart_{true};
};

TEST_F(SpeakerTest, BundleComparisonTable) {
  struct Case {
    const char* name;
    std::optional<Keys> shipped;
    std::optional<Keys> installed;
    bool update;
    const char* log;
  };
  const Case cases[] = {
      {"same name and version", DriverKeys("Z", "1.0"), DriverKeys("Z", "1.0"), false, nullptr},
      {"installed older", DriverKeys("Z", "1.1"), DriverKeys("Z", "1.0"), true, nullptr},
      {"installed higher", DriverKeys("Z", "1.0"), DriverKeys("Z", "1.10"), true, nullptr},
      {"installed version missing", DriverKeys("Z", "1.0"), DriverKeys("Z", std::nullopt), false, nullptr},
      {"shipped version missing", DriverKeys("Z", std::nullopt), DriverKeys("Z", "1.0"), false, nullptr},
      {"no program bundle", std::nullopt, DriverKeys("Z", "1.0"), false, nullptr},
      {"no installed bundle", DriverKeys("Z", "1.0"), std::nullopt, true, nullptr},
      {"installed name missing", DriverKeys("Z", "1.0"), DriverKeys(std::nullopt, "1.0"), true,
       "audio driver bundle name string not found in system"},
      {"shipped name missing", DriverKeys(std::nullopt, "1.0"), DriverKeys("Z", "1.0"), false,
       "audio driver bundle name string not found in package"},
      {"names differ", DriverKeys("Z", "1.0"), DriverKeys("Y", "1.0"), true,
       "audio driver bundle name not equal, system = Y, app = Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Shipped());
    fs::remove_all(Installed());
    if (c.shipped) MakeBundle(Shipped(), *c.shipped);
    if (c.installed) MakeBundle(Installed(), *c.installed);
    auto impl = MakeImpl();
    const size_t logs = c.log ? Logged(c.log) : 0;
    const size_t answers = Logged(std::string("should update speaker driver, ret = ") + (c.update ? "true" : "false"));
    EXPECT_EQ(impl->SystemDriverIsInstalled(), !c.update);
    EXPECT_EQ(impl->ShouldUpdateDriver(), c.update);
    EXPECT_EQ(Logged(std::string("should update speaker driver, ret = ") + (c.update ? "true" : "false")),
              answers + 1);
    if (c.log) {
      EXPECT_EQ(Logged(c.log), logs + 2);  // once per call
    }
  }
  // A property list of another shape counts as missing keys.
  dm_test::WriteRaw(Installed() + "/Contents/Info.plist", "<plist><array><string>x</string></array></plist>");
  MakeBundle(Shipped(), DriverKeys("Z", "1.0"));
  EXPECT_TRUE(MakeImpl()->ShouldUpdateDriver());
  EXPECT_TRUE(auth_->runs().empty());
}

TEST_F(SpeakerTest, InstalledButDeviceMissing) {
  Ship("1.0");
  Install("1.0");
  auto impl = MakeImpl();
  const size_t lookups = Logged("Fail to Find Device by HardwareId(ZentorAudioDevice_UID): ");
  EXPECT_TRUE(impl->SystemDriverIsInstalled());
  EXPECT_FALSE(impl->CanFindAudioDevce());
  EXPECT_EQ(Logged("Fail to Find Device by HardwareId(ZentorAudioDevice_UID): "), lookups + 1);
  const size_t tries = Logged("try find audio device, ret = false");
  EXPECT_FALSE(impl->ShouldUpdateDriver());
  EXPECT_EQ(Logged("try find audio device, ret = false"), tries + 1);
  // Once the daemon shows the device, the lookup finds it.
  hal_->RestartDaemon();
  EXPECT_TRUE(impl->CanFindAudioDevce());
}

TEST_F(SpeakerTest, InstallOverInstalledBundle) {
  Ship("2.0");
  Install("1.0");
  auto impl = MakeImpl();
  const size_t success = Logged("install audio driver success");
  ASSERT_TRUE(impl->InstallDriver());
  EXPECT_EQ(Logged("install audio driver success"), success + 1);
  EXPECT_GE(Logged("wait coreaudiod process to restart"), 1u);
  EXPECT_GE(Logged("set speaker volume = 0.3, mic volume = 0.6"), 1u);

  const auto runs = auth_->runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].steps(), (std::vector<platform::CommandStep>{{"codesign", "-dvv", Kext()}}));
  const std::vector<platform::CommandStep> expected{
      {"rm", "-rf", Installed()},
      {"cp", "-rf", Shipped(), HalFolder()},
      {"killall", "-9", "-c", "coreaudiod", "-u", "_coreaudiod"}};
  EXPECT_EQ(runs[1].steps(), expected);
  auto version = platform::ReadPlistDictionary(Installed() + "/Contents/Info.plist");
  ASSERT_TRUE(version);
  EXPECT_EQ(*version->FindString("CFBundleShortVersionString"), "2.0");

  // The user's devices are the defaults again, at their old volumes.
  EXPECT_EQ(hal_->DefaultOutputDevice(), speaker_);
  EXPECT_EQ(hal_->DefaultInputDevice(), mic_);
  EXPECT_FLOAT_EQ(hal_->Volume(speaker_), 0.3f);
  EXPECT_FLOAT_EQ(hal_->Volume(mic_), 0.6f);
  EXPECT_FALSE(impl->installing());
  EXPECT_FALSE(impl->HasListener());
  EXPECT_EQ(hal_->ListenerCount(), 0u);

  // The driver's input device answers its custom properties.
  const platform::AudioObjectId input = hal_->DeviceByUid("ZentorAudioDevice2_UID");
  ASSERT_NE(input, 0u);
  hal_->SetInt32Property(input, platform::AudioFourCC("mprt"), 7);
  int32_t value = 0;
  uint32_t size = sizeof(value);
  EXPECT_EQ(hal_->GetPropertyData(input, {platform::AudioFourCC("mprt")}, 0, nullptr, &size, &value), 0);
  EXPECT_EQ(value, 7);
  const int32_t clear = 1;
  EXPECT_EQ(hal_->SetPropertyData(input, {platform::AudioFourCC("iclr")}, 0, nullptr, sizeof(clear), &clear), 0);
  EXPECT_EQ(hal_->Writes().back().address.selector, platform::AudioFourCC("iclr"));
  EXPECT_EQ(hal_->SetPropertyData(input, {platform::AudioFourCC("mprt")}, 0, nullptr, sizeof(clear), &clear),
            platform::audio_status::kIllegalOperation);
}

TEST_F(SpeakerTest, ScriptShapes) {
  struct Case {
    const char* name;
    bool hal_folder;
    bool installed;
    std::string codesign;
    std::vector<platform::CommandStep> head;
    bool logs_old_driver;
  };
  const Case cases[] = {
      {"no HAL folder", false, false, "", {{"mkdir", "-p", HalFolder()}, {"cp", "-rf", Shipped(), HalFolder()}}, false},
      {"nothing installed", true, false, "", {{"cp", "-rf", Shipped(), HalFolder()}}, false},
      {"old driver", true, true, "Authority=Quenda Group Ltd\n",
       {{"kextunload", Kext()}, {"rm", "-rf", Kext()}, {"rm", "-rf", Installed()}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(HalFolder());
    if (c.hal_folder) fs::create_directories(HalFolder());
    if (c.installed) Install();
    Ship();
    codesign_text_ = c.codesign;
    const size_t old_logs = Logged("find the old sound flower driver, will append remove script");
    const size_t before = auth_->runs().size();
    auto impl = MakeImpl();
    EXPECT_TRUE(impl->InstallDriver());
    const auto runs = auth_->runs();
    ASSERT_EQ(runs.size(), before + 2);
    const auto& steps = runs.back().steps();
    ASSERT_GE(steps.size(), c.head.size());
    EXPECT_EQ(std::vector<platform::CommandStep>(steps.begin(), steps.begin() + long(c.head.size())), c.head);
    bool removes_installed = false;
    for (const auto& step : steps) removes_installed |= step == platform::CommandStep{"rm", "-rf", Installed()};
    EXPECT_EQ(removes_installed, c.installed);
    EXPECT_EQ(Logged("find the old sound flower driver, will append remove script"),
              old_logs + (c.logs_old_driver ? 1 : 0));
    EXPECT_TRUE(fs::exists(Installed() + "/Contents/Info.plist"));
  }
}

class HostileAppPathTest : public SpeakerTest {
 protected:
  HostileAppPathTest() : SpeakerTest("Cor $(touch x)`v.app") {}
};

TEST_F(HostileAppPathTest, ProgramPathIsOneWord) {
  Ship();
  auto impl = MakeImpl();
  ASSERT_TRUE(impl->InstallDriver());
  const auto runs = auth_->runs();
  ASSERT_EQ(runs.size(), 2u);
  bool found = false;
  for (const auto& step : runs[1].steps()) {
    if (step.size() == 4 && step[0] == "cp") {
      found = true;
      EXPECT_EQ(step[2], Shipped());
    }
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(fs::exists(Installed()));
  EXPECT_FALSE(fs::exists("x"));
  EXPECT_FALSE(fs::exists(dir_.path() + "/x"));
  EXPECT_FALSE(fs::exists(HalFolder() + "x"));
}

TEST_F(SpeakerTest, WhileTheScriptIsHeld) {
  Ship();
  // The device is already known, so only a wrongly counted device-list change
  // would let the install pass without a restart.
  SimulatedAudioHal::DeviceSpec old;
  old.uid = "ZentorAudioDevice_UID";
  hal_->AddDevice(old);
  restart_ = false;
  on_codesign_ = [this] { auth_->HoldRuns(true); };
  auto impl = MakeImpl(std::chrono::milliseconds(300));
  auto first = std::async(std::launch::async, [&] { return impl->InstallDriver(); });
  ASSERT_TRUE(auth_->WaitForHeldRun());
  EXPECT_TRUE(impl->installing());

  const size_t other = Logged("other thread run install driver, exit");
  EXPECT_FALSE(impl->InstallDriver());
  EXPECT_EQ(Logged("other thread run install driver, exit"), other + 1);
  const size_t exists = Logged("install process exists, return false");
  EXPECT_FALSE(impl->ShouldUpdateDriver());
  EXPECT_EQ(Logged("install process exists, return false"), exists + 1);

  // A device-list change with nothing installed yet.
  const size_t heard = Logged("did recive kAudioHardwarePropertyDevices change");
  SimulatedAudioHal::DeviceSpec other_device;
  other_device.uid = "usb";
  hal_->AddDevice(other_device);
  ASSERT_TRUE(testsupport::WaitFor(
      [&] { return Logged("did recive kAudioHardwarePropertyDevices change") > heard; }));

  auth_->HoldRuns(false);
  EXPECT_FALSE(first.get());
  EXPECT_GE(Logged("no device list change after 300 ms"), 1u);
  EXPECT_FALSE(impl->installing());
  EXPECT_FALSE(impl->HasListener());
}

TEST_F(SpeakerTest, CancelledPrompt) {
  auto r = testsupport::RunInChild({}, [&] {
    Ship();
    Install();
    auto impl = MakeImpl();
    auth_->ScriptPrompt(platform::kAuthorizationCanceled);
    EXPECT_FALSE(impl->InstallDriver());
    EXPECT_EQ(Logged("fatal error  install driver fail"), 1u);
    EXPECT_FALSE(impl->HasListener());
    EXPECT_EQ(hal_->ListenerCount(), 0u);
    EXPECT_FALSE(impl->installing());
    EXPECT_EQ(auth_->prompt_count(), 1);
    // Refused at once until the latch is cleared.
    EXPECT_FALSE(impl->InstallDriver());
    EXPECT_EQ(Logged("fatal error  install driver fail"), 2u);
    EXPECT_EQ(auth_->prompt_count(), 1);
    EXPECT_TRUE(auth_->runs().empty());
    impl->ResetIsCanceled();
    EXPECT_TRUE(impl->InstallDriver());
    EXPECT_EQ(auth_->prompt_count(), 2);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST_F(SpeakerTest, BoundedWaitWhenTheDeviceNeverShows) {
  Ship();
  Install();
  hal_->SetDriverDevices(kDriver, {});
  auto impl = MakeImpl(std::chrono::milliseconds(200));
  const size_t errors = Logged("audio device not found after 200 ms");
  EXPECT_FALSE(impl->InstallDriver());
  EXPECT_EQ(Logged("audio device not found after 200 ms"), errors + 1);
  EXPECT_FALSE(impl->HasListener());
  EXPECT_EQ(hal_->ListenerCount(), 0u);
  EXPECT_FALSE(impl->installing());

  // The mutex is free: a later install runs and succeeds.
  SimulatedAudioHal::DeviceSpec output;
  output.uid = "ZentorAudioDevice_UID";
  hal_->SetDriverDevices(kDriver, {output});
  EXPECT_TRUE(impl->InstallDriver());
  EXPECT_FALSE(impl->installing());
}

TEST(SpeakerDriverManagerTest, FacadesShareOneImplementation) {
  driver_manager::SpeakerDriverManager a;
  driver_manager::SpeakerDriverManager b;
  EXPECT_EQ(a.GetSystemDriverPath(), b.GetSystemDriverPath());
  EXPECT_EQ(&SpeakerImpl::get_instance(), &SpeakerImpl::get_instance());
  EXPECT_NE(a.GetSystemDriverPath().find("/Library/Audio/Plug-Ins/HAL/ZentorAudio.driver"), std::string::npos);
}

}  // namespace
