// A fake computer as the camera and speaker driver managers see it: a
// temporary system root, an application bundle shipping both drivers, the
// system-extension database, the simulated audio HAL, prompt and extension
// manager (system version 14.5). Each driver is current or outdated. The
// driver managers keep process-wide state built on first use, so build one
// fixture per process (e.g. inside testsupport::RunInChild) before the
// first manager.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/simulated_audio_hal.h"
#include "platform/bundle/bundle.h"
#include "platform/bundle/plist.h"
#include "platform/command/authorization.h"
#include "platform/command/command_runner.h"
#include "platform/command/system_root.h"
#include "platform/main_queue.h"
#include "platform/system_extension/system_extension_manager.h"
#include "platform/system_version.h"
#include "platform/workspace/url_opener.h"
#include "platform_testing/sandbox_guard.h"
#include "speaker_driver_manager_impl.h"
#include "testsupport/temp_dir.h"

namespace driver_testing {

struct DriverState {
  bool speaker_current = true;
  bool camera_current = true;
};

class DriverFixture {
 public:
  static constexpr const char* kCameraExtensionId = "com.corvane.ZentorShare.camera.extension";
  static constexpr const char* kCameraVersion = "1.2.0";
  static constexpr const char* kOldCameraVersion = "1.0.0";
  static constexpr const char* kSpeakerBundle = "ZentorAudio.driver";
  static constexpr const char* kSpeakerVersion = "2.0";
  static constexpr const char* kOldSpeakerVersion = "1.0";

  explicit DriverFixture(DriverState state = {})
      : dir_("driver-fixture"),
        root_(dir_.path() + "/root"),
        app_(dir_.path() + "/Corvane.app"),
        scoped_root_(root_),
        main_bundle_(app_),
        version_({14, 5, 0}),
        scoped_hal_(hal_),
        scoped_auth_(auth_),
        guard_(auth_) {
    namespace fs = std::filesystem;
    extensions().Reset();
    platform::UrlOpener::Shared().Reset();
    fs::create_directories(root_ + "/Library/Audio/Plug-Ins/HAL");
    fs::create_directories(root_ + "/Library/SystemExtensions");
    fs::create_directories(app_ + "/Contents/Resources");

    // Speaker driver: shipped, and installed at the shipped or an older version.
    WriteBundle(ShippedSpeaker(), {{"CFBundleDisplayName", "ZentorAudio"},
                                   {"CFBundleShortVersionString", kSpeakerVersion}});
    WriteBundle(InstalledSpeaker(),
                {{"CFBundleDisplayName", "ZentorAudio"},
                 {"CFBundleShortVersionString", state.speaker_current ? kSpeakerVersion : kOldSpeakerVersion}});
    hal_->RestartDaemon();  // the driver's devices are there

    // The user's own speaker and microphone.
    platform::SimulatedAudioHal::DeviceSpec speaker;
    speaker.uid = "speaker";
    const auto speaker_id = hal_->AddDevice(speaker);
    platform::SimulatedAudioHal::DeviceSpec mic;
    mic.uid = "mic";
    mic.stream_directions = {1};
    const auto mic_id = hal_->AddDevice(mic);
    hal_->SetDefaultOutputDevice(speaker_id);
    hal_->SetDefaultInputDevice(mic_id);

    // Camera extension: shipped, and enabled at the shipped or an older version.
    WriteBundle(ShippedCamera(),
                {{"CFBundleShortVersionString", kCameraVersion}, {"CFBundleIdentifier", kCameraExtensionId}});
    WriteDatabase(state.camera_current ? kCameraVersion : kOldCameraVersion);
    platform::SystemExtensionProperties enabled;
    enabled.url = "file:///Library/SystemExtensions/0A1B/camera.systemextension/";
    enabled.bundleIdentifier = kCameraExtensionId;
    enabled.isEnabled = true;
    extensions().ScriptOutcome(platform::SystemExtensionRequestKind::kProperties,
                               {platform::SystemExtensionEvent::Properties({enabled})});
    extensions().ScriptOutcome(platform::SystemExtensionRequestKind::kActivation,
                               {platform::SystemExtensionEvent::Finish(0)});

    // System tools the installers call: killall restarts the audio daemon,
    // codesign finds no old driver.
    platform::SystemTools::Register("killall", [hal = hal_](const platform::CommandStep& step) {
      platform::CommandResult r;
      r.status = 1;
      if (step.size() >= 4 && step[2] == "-c" && step[3] == "coreaudiod") {
        hal->RestartDaemon();
        r.status = 0;
      }
      return r;
    });
    platform::SystemTools::Register("codesign", [](const platform::CommandStep&) {
      platform::CommandResult r;
      r.status = 1;
      return r;
    });
    // Bounded, short waits for the new audio device.
    driver_manager::SpeakerDriverManager::SpeakerDriverManagerImpl::Timing timing;
    timing.wait_limit = std::chrono::seconds(10);
    timing.poll_interval = std::chrono::milliseconds(1);
    timing.listener_pause = std::chrono::milliseconds(0);
    driver_manager::SpeakerDriverManager::SpeakerDriverManagerImpl::get_instance().SetTiming(timing);
  }

  ~DriverFixture() {
    platform::MainQueue().Sync([] {});
    platform::SystemTools::Reset();
  }

  DriverFixture(const DriverFixture&) = delete;
  DriverFixture& operator=(const DriverFixture&) = delete;

  const std::string& root() const { return root_; }
  const std::string& app() const { return app_; }
  std::string ShippedSpeaker() const { return app_ + "/Contents/Resources/" + kSpeakerBundle; }
  std::string InstalledSpeaker() const { return root_ + "/Library/Audio/Plug-Ins/HAL/" + kSpeakerBundle; }
  std::string ShippedCamera() const {
    return app_ + "/Contents/Library/SystemExtensions/camera.systemextension";
  }
  std::string DatabasePath() const { return root_ + "/Library/SystemExtensions/db.plist"; }

  std::shared_ptr<platform::SimulatedAudioHal> hal() const { return hal_; }
  std::shared_ptr<platform::SimulatedAuthorization> auth() const { return auth_; }
  static platform::SystemExtensionManager& extensions() {
    return platform::SystemExtensionManager::SharedManager();
  }
  size_t ActivationRequests() const {
    return extensions().CountSubmitted(platform::SystemExtensionRequestKind::kActivation);
  }
  // Privileged runs whose script copies the speaker driver.
  size_t SpeakerInstallRuns() const {
    size_t n = 0;
    for (const auto& script : auth_->runs()) {
      for (const auto& step : script.steps()) {
        if (step.size() >= 2 && step[0] == "cp" && step[step.size() - 2] == ShippedSpeaker()) ++n;
      }
    }
    return n;
  }

  // The database with the shipped extension enabled at that version.
  void WriteDatabase(const std::string& version) {
    using platform::PlistValue;
    auto entry = PlistValue::Dict({{"identifier", PlistValue::String(kCameraExtensionId)},
                                   {"state", PlistValue::String("activated_enabled")},
                                   {"teamID", PlistValue::String("TEAM0001")}});
    entry.Set("bundleVersion",
              PlistValue::Dict({{"CFBundleShortVersionString", PlistValue::String(version)}}));
    platform::WritePlistFile(DatabasePath(), PlistValue::Dict({{"extensions", PlistValue::Array({entry})}}),
                             platform::PlistFormat::kBinary);
  }

 private:
  static void WriteBundle(const std::string& path,
                          const std::vector<std::pair<std::string, std::string>>& keys) {
    std::filesystem::create_directories(path + "/Contents");
    std::vector<std::pair<std::string, platform::PlistValue>> entries;
    for (const auto& [key, value] : keys) entries.emplace_back(key, platform::PlistValue::String(value));
    platform::WritePlistFile(path + "/Contents/Info.plist", platform::PlistValue::Dict(entries));
  }

  testsupport::TempDir dir_;
  std::string root_;
  std::string app_;
  platform::ScopedSystemRoot scoped_root_;
  platform::ScopedMainBundle main_bundle_;
  platform::ScopedSystemVersion version_;
  std::shared_ptr<platform::SimulatedAudioHal> hal_ = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scoped_hal_;
  std::shared_ptr<platform::SimulatedAuthorization> auth_ = std::make_shared<platform::SimulatedAuthorization>();
  platform::ScopedAuthorization scoped_auth_;
  platform_testing::SandboxGuard guard_;
};

}  // namespace driver_testing
