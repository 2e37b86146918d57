// Installation of the privileged helper daemon: its bundle is copied from the
// application's resources into the system, registered with launchd through a
// property list and started. Every privileged step is an argument vector run
// elevated; absolute system paths are looked up under the system root.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace launchdeamon {

extern const std::string deamon_install_path;
extern const std::string deamon_app_name;
extern const std::string deamon_bundle_name;
extern const std::string service_name;
extern const std::string plist_path;
extern const std::string error_log_name;
// The launchd property list as written to plist_path (plain text).
extern const std::string plist;
// Guards the one dump of the error log per process.
extern std::once_flag kOnceFlag;

class LaunchDeamon {
 public:
  static int Install();
  static int Enable();
  static int GetStatus();
  static bool ShouldUpdate();
};

class DeamonService {
 public:
  class DeamonServiceImpl;

  static int Install();
  static int UnInstall();
  static int Enable();
  static int Disable();
  static int GetStatus();
  static bool ShouldUpdate();
};

class DeamonService::DeamonServiceImpl {
 public:
  static int Install();
  static int UnInstall();
  static int Enable();
  static int Disable();
  static int GetStatus();
  static bool ShouldUpdate();
  static int InstallDeamonApp();

  static bool InstallApp(const std::string& src, const std::string& dst_dir, bool sudo);
  static std::string PathByExpandingTildeInPath(std::string path);
  static bool RemoveDirectory(const std::string& path, bool sudo);
  static bool WriteContent(const std::string& content, const std::string& path, bool sudo);
  static bool LaunchdStartService(const std::string& plist_path);
  static bool LaunchdStopService(const std::string& plist_path);
  static bool RemoveFile(const std::string& path, bool sudo);
  static bool KillProcess(std::string name);

  // The pause after loading or unloading the service (1 s).
  static void SetServicePause(std::chrono::milliseconds pause);
};

}  // namespace launchdeamon
