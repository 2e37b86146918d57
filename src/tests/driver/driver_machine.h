// A computer for the driver coordinator: the driver managers' fake computer
// (root, bundle, simulated HAL, prompt and extension manager) at a chosen
// system version, each driver missing or current, the helper daemon shipped
// with the fake daemon as its program, and launchd and killall stubs. Build
// one per process, before the coordinator's first use.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "deamon_service.h"
#include "driver_testing/driver_fixture.h"
#include "fake_launchd.h"
#include "platform/bundle/plist.h"
#include "platform/command/command_runner.h"
#include "platform/system_version.h"
#include "testsupport/wait.h"
#include "utils/driver_manager/driver_manager.h"

namespace utils {

class DriverManagerTestPeer {
 public:
  // Waits up to the limit for the coordinator's last install task and joins
  // its thread; false when it still runs.
  static bool JoinLastTask(std::chrono::milliseconds limit) {
    DriverManager* manager = DriverManager::GetInstance();
    std::lock_guard<std::mutex> lock(manager->future_mutex_);
    if (!manager->future_.valid()) return true;
    if (manager->future_.wait_for(limit) != std::future_status::ready) return false;
    manager->future_.wait();  // a wait on a finished task joins its thread
    return true;
  }
};

}  // namespace utils

namespace driver_test {

struct MachineState {
  platform::SystemVersion version{14, 0, 0};
  bool audio = false;       // the HAL audio driver is installed and current
  bool camera = false;      // the camera extension is enabled and current
  bool daemon = false;      // the helper daemon is installed, current and registered
  bool dal_leftover = false;  // a DAL camera plug-in sits in the system
};

class Machine {
 public:
  static constexpr const char* kDalPlugin = "corvane-mac-virtualcam.plugin";

  explicit Machine(const MachineState& state = {})
      : fixture_(driver_testing::DriverState{true, true}), version_(state.version) {
    namespace fs = std::filesystem;
    launchdeamon::DeamonService::DeamonServiceImpl::SetServicePause(std::chrono::milliseconds(0));
    if (!state.audio) {
      fs::remove_all(fixture_.InstalledSpeaker());
      fixture_.hal()->RestartDaemon();
    }
    if (!state.camera) fs::remove(fixture_.DatabasePath());
    fs::create_directories(DalFolder());
    WriteBundle(ShippedDal(), "3.0");
    if (state.dal_leftover) WriteBundle(InstalledDal(), "3.0");
    fs::create_directories(fixture_.root() + "/Library/LaunchDaemons");
    WriteDaemon(fixture_.app() + "/Contents/Resources/Ostrell.app");
    if (state.daemon) {
      WriteDaemon(InstalledDaemon());
      std::ofstream(DaemonPlist()) << launchdeamon::plist << "\n";
    }
    // One killall for both: the audio daemon's restart and the helper daemon's end.
    auto hal = fixture_.hal();
    auto* launchd = &launchd_;
    platform::SystemTools::Register("killall", [hal, launchd](const platform::CommandStep& step) {
      platform::CommandResult r;
      r.status = 1;
      if (step.size() >= 4 && step[2] == "-c" && step[3] == "coreaudiod") {
        hal->RestartDaemon();
        r.status = 0;
      } else if (step.size() >= 4 && step[2] == "-c" && step[3] == "Ostrell" && launchd->Stop()) {
        r.status = 0;
      }
      return r;
    });
  }

  // A test child ends with _exit, where the coordinator's destructor never
  // waits for its task: the task is let go and joined while this computer
  // still stands.
  ~Machine() {
    auth().HoldPrompts(false);
    auth().HoldRuns(false);
    utils::DriverManagerTestPeer::JoinLastTask(std::chrono::seconds(10) * testsupport::SlowBuildFactor());
  }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  static platform::SystemExtensionManager& Extensions() { return driver_testing::DriverFixture::extensions(); }
  driver_testing::DriverFixture& fixture() { return fixture_; }
  platform::SimulatedAuthorization& auth() { return *fixture_.auth(); }
  daemon_peer::FakeLaunchd& launchd() { return launchd_; }

  std::string DalFolder() const { return fixture_.root() + "/Library/CoreMediaIO/Plug-Ins/DAL/"; }
  std::string ShippedDal() const { return fixture_.app() + "/Contents/Resources/" + kDalPlugin; }
  std::string InstalledDal() const { return DalFolder() + kDalPlugin; }
  std::string InstalledDaemon() const {
    return fixture_.root() + "/Library/Application Support/ScreenShare/Ostrell.app";
  }
  std::string DaemonPlist() const {
    return fixture_.root() + "/Library/LaunchDaemons/com.vorta.screenshare.launchdeamon.plist";
  }
  // What the system reports once an activation of the shipped extension went through.
  void ExtensionActivated() { fixture_.WriteDatabase(driver_testing::DriverFixture::kCameraVersion); }

 private:
  static void WriteBundle(const std::string& path, const std::string& version) {
    std::filesystem::create_directories(path + "/Contents");
    platform::WritePlistFile(path + "/Contents/Info.plist",
                             platform::PlistValue::Dict({{"CFBundleShortVersionString", platform::PlistValue::String(version)},
                                                         {"CFBundleName", platform::PlistValue::String("VirtualCam")}}));
  }
  static void WriteDaemon(const std::string& path) {
    std::filesystem::create_directories(path + "/Contents/MacOS");
    platform::WritePlistFile(path + "/Contents/Info.plist",
                             platform::PlistValue::Dict({{"CFBundleShortVersionString", platform::PlistValue::String("1.0")}}));
    std::filesystem::copy_file(FAKE_HELPER_DAEMON, path + "/Contents/MacOS/Ostrell",
                               std::filesystem::copy_options::overwrite_existing);
  }

  driver_testing::DriverFixture fixture_;
  platform::ScopedSystemVersion version_;
  daemon_peer::FakeLaunchd launchd_;
};

}  // namespace driver_test
