#include "deamon_service.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "kvlog/log_fmt.h"
#include "platform/bundle/bundle.h"
#include "platform/command/system_root.h"
#include "platform/process_lookup.h"
#include "task_utils.h"

namespace launchdeamon {

const std::string deamon_install_path = "/Library/Application Support/ScreenShare";
const std::string deamon_app_name = "Ostrell";
const std::string deamon_bundle_name = "Ostrell.app";
const std::string service_name = "com.vorta.screenshare.launchdeamon.plist";
const std::string plist_path = "/Library/LaunchDaemons/com.vorta.screenshare.launchdeamon.plist";
const std::string error_log_name = "/var/log/com.vorta.screenshare.launchdeamon.error.log";
const std::string plist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "\t<key>KeepAlive</key>\n"
    "\t<true/>\n"
    "\t<key>Disabled</key>\n"
    "\t<false/>\n"
    "\t<key>Label</key>\n"
    "\t<string>com.vorta.screenshare.launchdeamon</string>\n"
    "\t<key>StandardErrorPath</key>\n"
    "\t<string>/var/log/com.vorta.screenshare.launchdeamon.error.log</string>\n"
    "\t<key>StandardOutPath</key>\n"
    "\t<string>/var/log/com.vorta.screenshare.launchdeamon.stand.log</string>\n"
    "\t<key>ProgramArguments</key>\n"
    "\t<array>\n"
    "\t\t<string>/Library/Application Support/ScreenShare/Ostrell.app/Contents/MacOS/Ostrell</string>\n"
    "\t</array>\n"
    "\t<key>RunAtLoad</key>\n"
    "\t<true/>\n"
    "\t<key>WorkingDirectory</key>\n"
    "\t<string>/Library/Application Support/ScreenShare/Ostrell.app</string>\n"
    "</dict>\n"
    "</plist>";
std::once_flag kOnceFlag;

namespace {

using Impl = DeamonService::DeamonServiceImpl;

const char* const kTag = "LaunchDeamon";
constexpr size_t kErrorLogLines = 10;
std::atomic<int64_t> g_pause_ms{1000};

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool Run(const platform::CommandStep& step, bool sudo) {
  return sudo ? utils::RunSudoCommand(step) : utils::RunCommand(step);
}

bool Run(const platform::CommandScript& script, bool sudo) {
  return sudo ? utils::RunSudoCommand(script) : utils::RunCommand(script);
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(g_pause_ms.load())); }

std::string InstallDir() { return platform::SystemPath(Impl::PathByExpandingTildeInPath(deamon_install_path)); }
std::string InstalledApp() { return InstallDir() + "/" + deamon_bundle_name; }
std::string PlistFile() { return platform::SystemPath(plist_path); }

// The application bundle's resource copy of the daemon, empty when there is
// none on disk.
std::string ResourceApp() {
  const auto main = platform::Bundle::Main();
  if (!main) return {};
  return main->PathForResource(deamon_bundle_name);
}

// "CFBundleShortVersionString" of the bundle; wrong types and unreadable
// files count as missing.
std::string BundleVersion(const std::string& bundle_path) {
  const auto dict = platform::ReadPlistDictionary(bundle_path + "/Contents/Info.plist");
  const std::string* v = dict ? dict->FindString("CFBundleShortVersionString") : nullptr;
  return v ? *v : std::string();
}

bool IsBundle(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

}  // namespace

// ---- facades ----

int LaunchDeamon::Install() { return DeamonService::Install(); }
int LaunchDeamon::Enable() { return DeamonService::Enable(); }
int LaunchDeamon::GetStatus() { return DeamonService::GetStatus(); }
bool LaunchDeamon::ShouldUpdate() { return DeamonService::ShouldUpdate(); }

int DeamonService::Install() { return DeamonServiceImpl::Install(); }
int DeamonService::UnInstall() { return DeamonServiceImpl::UnInstall(); }
int DeamonService::Enable() { return DeamonServiceImpl::Enable(); }
int DeamonService::Disable() { return DeamonServiceImpl::Disable(); }
int DeamonService::GetStatus() { return DeamonServiceImpl::GetStatus(); }
bool DeamonService::ShouldUpdate() { return DeamonServiceImpl::ShouldUpdate(); }

// ---- implementation ----

void Impl::SetServicePause(std::chrono::milliseconds pause) { g_pause_ms = pause.count(); }

int Impl::Install() {
  KVLOGI(kTag, "install deamonapp");
  const auto main = platform::Bundle::Main();
  if (!main) {
    KVLOGE(kTag, "DeamonApp isn't exist in bundle");
    return 1;
  }
  const std::string resource = ResourceApp();
  if (resource.empty() || !IsBundle(resource)) {
    KVLOGE(kTag, "DeamonApp isn't exist in resouces");
    return 1;
  }
  const std::string version = BundleVersion(resource);
  if (version.empty()) {
    KVLOGE(kTag, "Failed to get deamonApp version.");
    return 1;
  }
  const std::string installed = BundleVersion(InstalledApp());
  if (installed.empty() || !Exists(PlistFile())) {
    KVLOGI(kTag, "DeamonApp was not installed on this machine.");
  } else if (installed == version) {
    KVLOGI(kTag, "The version of DeamonApp match successfully");
    return 3;
  } else {
    KVLOGI(kTag, "The version of DeamonApp match Unsuccessfully");
  }
  return InstallDeamonApp();
}

int Impl::InstallDeamonApp() {
  const std::string resource = ResourceApp();
  if (resource.empty()) {
    KVLOGE(kTag, "DeamonApp isn't exist in resouces");
    return 1;
  }
  Disable();
  if (UnInstall() != 0) KVLOGI(kTag, "Failed to uninstall deamonapp");
  if (InstallApp(resource, InstallDir(), true)) {
    KVLOGI(kTag, "DeamonApp installed successfully");
    return 0;
  }
  KVLOGE(kTag, "Failed to install deamonapp");
  return 2;
}

int Impl::UnInstall() {
  KVLOGI(kTag, "uninstall deamonapp");
  if (!RemoveDirectory(InstalledApp(), true)) {
    KVLOGI(kTag, "Failed to remove deamon app({})",
           PathByExpandingTildeInPath(deamon_install_path) + "/" + deamon_bundle_name);
    return 1;
  }
  return 0;
}

int Impl::Disable() {
  KVLOGI(kTag, "disable deamonapp");
  if (!LaunchdStopService(PlistFile())) KVLOGI(kTag, "Failed to stop launchd service");
  if (!RemoveFile(PlistFile(), true)) KVLOGI(kTag, "Failed to remove launchd plist");
  if (!KillProcess(deamon_app_name)) KVLOGI(kTag, "Failed to kill {}", deamon_app_name);
  return 0;
}

int Impl::Enable() {
  KVLOGI(kTag, "enable deamonapp");
  if (!Exists(InstalledApp())) {
    KVLOGE(kTag, "DeamonApp was not installed on this machine.");
    return 2;
  }
  if (!WriteContent(plist, PlistFile(), true)) {
    KVLOGE(kTag, "Failed to write launchd plist");
    return 4;
  }
  if (!LaunchdStartService(PlistFile())) {
    KVLOGE(kTag, "Failed to launch service");
    return 4;
  }
  KVLOGI(kTag, "Launch service launchd successfully");
  return 0;
}

int Impl::GetStatus() {
  if (!Exists(InstalledApp())) return 1;
  if (!Exists(PlistFile())) return 2;
  if (platform::FindProcessByName(deamon_app_name) != 0) return 0;
  std::call_once(kOnceFlag, [] {
    std::ifstream in(platform::SystemPath(error_log_name), std::ios::binary);
    if (!in) return;
    std::deque<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      // NUL bytes would cut the log line short.
      line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
      lines.push_back(std::move(line));
      if (lines.size() > kErrorLogLines) lines.pop_front();
    }
    std::string text;
    for (const auto& l : lines) text += "\n" + l;
    KVLOGE(kTag, "DeamonApp error log: {}", text);
  });
  return 3;
}

bool Impl::ShouldUpdate() {
  const std::string resource = ResourceApp();
  if (resource.empty() || !IsBundle(resource)) return false;
  const std::string version = BundleVersion(resource);
  if (version.empty()) return false;
  const std::string installed = BundleVersion(InstalledApp());
  if (installed.empty()) return true;
  return installed != version;
}

bool Impl::InstallApp(const std::string& src, const std::string& dst_dir, bool sudo) {
  if (!Exists(dst_dir)) Run(platform::CommandStep{"mkdir", "-p", dst_dir}, sudo);
  return Run(platform::CommandStep{"cp", "-rf", src, dst_dir}, sudo);
}

std::string Impl::PathByExpandingTildeInPath(std::string path) {
  if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/')) return path;
  const char* home = std::getenv("HOME");
  return (home ? std::string(home) : std::string()) + path.substr(1);
}

bool Impl::RemoveDirectory(const std::string& path, bool sudo) {
  if (!Exists(path)) {
    KVLOGI(kTag, "Directory does not exist!");
    return false;
  }
  return Run(platform::CommandStep{"rm", "-rf", path}, sudo);
}

bool Impl::WriteContent(const std::string& content, const std::string& path, bool sudo) {
  // As echo writes it: the content and one line break.
  return Run(platform::CommandStep{"write-file", path, content + "\n"}, sudo);
}

bool Impl::LaunchdStartService(const std::string& path) {
  platform::CommandScript script{{"chown", "root", path},
                                 {"launchctl", "enable", "system/" + service_name, path},
                                 {"launchctl", "bootstrap", "system", path}};
  const bool ret = Run(script, true);
  Pause();
  return ret;
}

bool Impl::LaunchdStopService(const std::string& path) {
  const bool ret = Run(platform::CommandStep{"launchctl", "bootout", "system", path}, true);
  Pause();
  return ret;
}

bool Impl::RemoveFile(const std::string& path, bool sudo) {
  if (!Exists(path)) {
    KVLOGI(kTag, "File does not exist!");
    return false;
  }
  return Run(platform::CommandStep{"rm", path}, sudo);
}

bool Impl::KillProcess(std::string name) { return Run(platform::CommandStep{"killall", "-9", "-c", name}, true); }

}  // namespace launchdeamon
