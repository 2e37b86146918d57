#include "camera_driver_manager.h"

#include <filesystem>

#include "camera_driver_manager_impl.h"
#include "driver_files.h"
#include "driver_manager/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/bundle/plist.h"
#include "platform/command/system_root.h"
#include "platform/system_version.h"
#include "platform/workspace/url_opener.h"
#include "system_extension_bundle.h"
#include "system_extension_db.h"
#include "task_utils.h"

namespace driver_manager {

namespace {

const char* const kDALFolder = "/Library/CoreMediaIO/Plug-Ins/DAL/";
const char* const kDALBundleName = "corvane-mac-virtualcam.plugin";
const std::string kCameraDriverSuffix = ".plugin";
const char* const kSecurityGeneral = "x-apple.systempreferences:com.apple.preference.security?General";
const char* const kSecurity = "x-apple.systempreferences:com.apple.preference.security";
constexpr uint64_t kRequestLimit = 1;
constexpr uint64_t kOldDeactivationLimit = 30;

bool AtLeast(int major, int minor) {
  const auto v = platform::SystemVersion::Current();
  return v.major > major || (v.major == major && v.minor >= minor);
}

bool UsesExtension() { return AtLeast(12, 3); }

std::optional<platform::PlistValue> ReadDatabase() {
  return platform::ReadPlistDictionary(sysext_db::DatabasePath());
}

}  // namespace

// ---- facade ----

CameraDriverManager::CameraDriverManager() : impl_(&CameraDriverManagerImpl::get_instance()) {}
CameraDriverManager::~CameraDriverManager() = default;

std::string CameraDriverManager::GetProgramDriverPath() const { return impl_->GetProgramDriverPath(); }
std::string CameraDriverManager::GetSystemDriverPath() const { return impl_->GetSystemDriverPath(); }
bool CameraDriverManager::ShouldUpdateDriver() { return impl_->ShouldUpdateDriver(); }
bool CameraDriverManager::SystemDriverIsInstalled() { return impl_->SystemDriverIsInstalled(); }
bool CameraDriverManager::InstallDriver() { return impl_->InstallDriver(); }
bool CameraDriverManager::UninstallDriver() { return impl_->UninstallDriver(); }
bool CameraDriverManager::IsInstallExtension() { return impl_->IsInstallExtension(); }
bool CameraDriverManager::IsDALCameraDriverInstalled() { return impl_->IsDALCameraDriverInstalled(); }
bool CameraDriverManager::UninstallDALCameraDriver() { return impl_->UninstallDALCameraDriver(); }
void CameraDriverManager::PrintCameraExtensionInfo() { impl_->PrintCameraExtensionInfo(); }

// ---- implementation: frame ----

using CameraImpl = CameraDriverManager::CameraDriverManagerImpl;

CameraImpl::CameraDriverManagerImpl() {
  program_driver_path_ = GetProgramDriverPath_();
  if (UsesExtension()) {
    initExtensionActivator();
    system_driver_path_ = GetSytemExtensionPath();
  } else {
    system_driver_path_ = InstalledDALPath();
  }
}

CameraImpl::~CameraDriverManagerImpl() = default;

std::shared_ptr<BSCameraExtensionActivator> CameraImpl::activator() const {
  std::lock_guard<std::mutex> lock(activator_mutex_);
  return activator_;
}

std::shared_ptr<BSCameraExtensionActivator> CameraImpl::EnsureActivator() {
  if (auto existing = activator()) return existing;
  initExtensionActivator();
  return activator();
}

bool CameraImpl::ShouldUpdateDriver() {
  if (UsesExtension()) {
    const bool ret = IsNeedUpdateExtension();
    KVLOGI(kLogTag, "should update camera extension, ret = {}", ret);
    return ret;
  }
  const bool ret = IsNeedUpdateDriver(program_driver_path_, system_driver_path_);
  KVLOGI(kLogTag, "should update camera driver, ret = {}", ret);
  return ret;
}

bool CameraImpl::SystemDriverIsInstalled() {
  return UsesExtension() ? IsCameraExtensionInstalled() : IsCameraDriver(system_driver_path_);
}

bool CameraImpl::InstallDriver() {
  return UsesExtension() ? InstallCameraExtension_() : InstallCameraDriver_(program_driver_path_);
}

bool CameraImpl::UninstallDriver() {
  if (!UsesExtension()) return UninstallDALCameraDriver();
  auto current = activator();
  if (!current) return false;
  return current->syncDeactivateCameraExtensionWithTimeInterva(kRequestLimit);
}

bool CameraImpl::IsInstallExtension() { return UsesExtension(); }

bool CameraImpl::IsDALCameraDriverInstalled() { return IsCameraDriver(InstalledDALPath()); }

// ---- implementation: DAL plug-in ----

std::string CameraImpl::DALFolder() { return platform::SystemPath(kDALFolder); }

std::string CameraImpl::InstalledDALPath() { return DALFolder() + kDALBundleName; }

std::string CameraImpl::GetProgramDriverPath_() {
  const auto main = platform::Bundle::Main();
  if (UsesExtension()) return GetBundleDriverPath_(main);
  // The code's own bundle is the main bundle here: the manager is not built
  // into a framework of its own.
  const std::string a = GetBundleDriverPath_(main);
  if (!a.empty()) return a;
  return GetBundleDriverPath_(main);
}

std::string CameraImpl::GetBundleDriverPath_(const std::optional<platform::Bundle>& bundle) {
  if (!bundle) return "";
  if (UsesExtension()) return FindNewestSystemExtension(bundle->path());
  return bundle->PathForResource(kDALBundleName);
}

bool CameraImpl::IsCameraDriver(const std::string& path) {
  if (path.size() < kCameraDriverSuffix.size() ||
      path.compare(path.size() - kCameraDriverSuffix.size(), kCameraDriverSuffix.size(), kCameraDriverSuffix) != 0) {
    KVLOGE(kLogTag, "!isDriverSuffix");
    return false;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(path + "/Contents/Info.plist", ec);
}

bool CameraImpl::IsNeedUpdateDriver(const std::string& program_path, const std::string& system_path) {
  if (!IsCameraDriver(program_path)) {
    KVLOGI(kLogTag, "camera driver not found in package");
    return false;
  }
  if (!IsCameraDriver(system_path)) {
    KVLOGI(kLogTag, "camera driver not found in system");
    return true;
  }
  const auto app = platform::ReadPlistDictionary(program_path + "/Contents/Info.plist");
  const auto sys = platform::ReadPlistDictionary(system_path + "/Contents/Info.plist");
  const auto sys_version = Value(sys, "CFBundleShortVersionString");
  if (!sys_version) {
    KVLOGI(kLogTag, "camera driver version string not found in system");
    return true;
  }
  const auto app_version = Value(app, "CFBundleShortVersionString");
  if (!app_version) {
    KVLOGI(kLogTag, "camera driver version string not found in package");
    return false;
  }
  const auto sys_name = Value(sys, "CFBundleName");
  if (!sys_name) {
    KVLOGI(kLogTag, "camera driver bundle name string not found in system");
    return true;
  }
  const auto app_name = Value(app, "CFBundleName");
  if (!app_name) {
    KVLOGI(kLogTag, "camera driver bundle name string not found in package");
    return false;
  }
  if (*sys_name != *app_name) {
    KVLOGI(kLogTag, "camera driver bundle name not equal, system = {}, app = {}", *sys_name, *app_name);
    return true;
  }
  KVLOGI(kLogTag, "compare camera driver version, system = {}, app = {}", *sys_version, *app_version);
  return *sys_version != *app_version;
}

bool CameraImpl::InstallCameraDriver_(const std::string& source) {
  KVLOGI(kLogTag, "install camera driver start, path = {}", source);
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    KVLOGI(kLogTag, "other thread run install driver, exit");
    return false;
  }
  if (!IsCameraDriver(source)) {
    KVLOGE(kLogTag, "camera driver file is not existed");
    return false;
  }
  platform::CommandScript script;
  const std::string installed = InstalledDALPath();
  if (Exists(installed)) script.Then({"rm", "-rf", installed});
  script.Then({"cp", "-rf", source, DALFolder()});
  KVLOGI(kLogTag, "run command = {}", platform::FormatScript(script));
  if (utils::RunSudoCommand(script)) {
    KVLOGI(kLogTag, "install camera driver success");
    return true;
  }
  KVLOGE(kLogTag, "fatal error  install driver fail");
  return false;
}

bool CameraImpl::UninstallDALCameraDriver() {
  platform::CommandScript script;
  const std::string installed = InstalledDALPath();
  if (Exists(installed)) script.Then({"rm", "-rf", installed});
  KVLOGI(kLogTag, "run command = {}", platform::FormatScript(script));
  return utils::RunSudoCommand(script);
}

// ---- implementation: system extension ----

bool CameraImpl::initExtensionActivator() {
  const std::string path = GetProgramDriverPath_();
  std::optional<std::string> identifier;
  if (!path.empty()) identifier = Value(platform::ReadPlistDictionary(path + "/Contents/Info.plist"), "CFBundleIdentifier");
  auto created = BSCameraExtensionActivator::initWithIdentifier(identifier);
  {
    std::lock_guard<std::mutex> lock(activator_mutex_);
    activator_ = created;
  }
  if (!created) KVLOGE(kLogTag, "init extension activator failed");
  return created != nullptr;
}

std::string CameraImpl::GetSytemExtensionPath() {
  if (!AtLeast(10, 15)) return "";
  auto current = activator();
  std::optional<BSCameraExtensionActivator::Properties> properties;
  if (current) properties = current->syncCameraExtensionProperties(kRequestLimit);
  if (!properties) return "";
  for (const auto& p : *properties) {
    LogCameraExtensionProperties(p);
    if (AtLeast(12, 0) && p.isEnabled) {
      const std::string path = platform::FileUrlPath(p.url);
      if (!path.empty()) return path;
    }
  }
  for (const auto& p : *properties) {
    const std::string path = platform::FileUrlPath(p.url);
    if (!path.empty()) return path;
  }
  return "";
}

bool CameraImpl::IsCameraExtensionInstalled() {
  if (!AtLeast(12, 0)) return false;
  auto current = EnsureActivator();
  if (!current) return false;
  const auto db = ReadDatabase();
  if (!db) return false;
  return sysext_db::HasState(*db, current->identifier().value_or(""), sysext_db::kStateEnabled);
}

namespace {
// The approval and the disabled query differ only in the state.
bool ShippedInState(std::shared_ptr<BSCameraExtensionActivator> current, const char* state,
                    const char* function) {
  if (!current) {
    kvlog::Logi(kvlog::FileName(__FILE__), __LINE__, function, kLogTag, "activator_为空");
    return false;
  }
  const auto db = ReadDatabase();
  if (!db) {
    kvlog::Logi(kvlog::FileName(__FILE__), __LINE__, function, kLogTag, "没找到dict");
    return false;
  }
  for (const auto& found : sysext_db::StatesOf(*db, current->identifier().value_or(""))) {
    kvlog::Logi(kvlog::FileName(__FILE__), __LINE__, function, kLogTag, fmt::format("state : {}", found));
    if (found == state) return true;
  }
  return false;
}
}  // namespace

bool CameraImpl::IsCameraExtensionWaitingUserApproval_() {
  if (!AtLeast(12, 0)) return false;
  return ShippedInState(EnsureActivator(), sysext_db::kStateWaitingForUser, __func__);
}

bool CameraImpl::IsCameraExtensionUserDisabled_() {
  if (!AtLeast(12, 0)) return false;
  return ShippedInState(EnsureActivator(), sysext_db::kStateDisabled, __func__);
}

bool CameraImpl::ShouldUnInstallOldCameraDriver() {
  if (!AtLeast(12, 0)) return false;
  const auto db = ReadDatabase();
  return db && sysext_db::OldCopyPresent(*db);
}

bool CameraImpl::IsNeedUpdateExtension() {
  if (!AtLeast(12, 0)) return false;
  auto current = EnsureActivator();
  if (!current) return false;
  const std::string path = GetProgramDriverPath_();
  const auto info = path.empty() ? std::nullopt : platform::ReadPlistDictionary(path + "/Contents/Info.plist");
  const auto version = Value(info, "CFBundleShortVersionString");
  if (!version) return false;
  const auto db = ReadDatabase();
  return sysext_db::NeedUpdate(db ? &*db : nullptr, current->identifier().value_or(""), *version);
}

void CameraImpl::UnInstallOldCameraDriverIfNeed() {
  if (!AtLeast(12, 0)) return;
  PrintCameraExtensionInfo();
  const auto db = ReadDatabase();
  if (!db) return;
  for (const auto& entry : sysext_db::Entries(*db)) {
    const std::string* identifier = entry.FindString("identifier");
    const std::string* state = entry.FindString("state");
    if (!identifier || *identifier != sysext_db::kOldIdentifier) continue;
    if (state && *state == sysext_db::kStateUninstallOnReboot) continue;
    auto old = BSCameraExtensionActivator::initWithIdentifier(std::string(sysext_db::kOldIdentifier));
    if (!old) {
      KVLOGE(kLogTag, "init old extension activator failed");
      continue;
    }
    if (old->syncDeactivateCameraExtensionWithTimeInterva(kOldDeactivationLimit)) {
      KVLOGI(kLogTag, "deactive old camera extension success");
    } else {
      KVLOGE(kLogTag, "deactive old camera extension failed");
    }
  }
}

bool CameraImpl::InstallCameraExtension_() {
  UnInstallOldCameraDriverIfNeed();
  if (IsCameraExtensionWaitingUserApproval_() || IsCameraExtensionUserDisabled_()) {
    OpenSecuritySettings();
    return false;
  }
  if (!AtLeast(12, 0)) return false;
  KVLOGI(kLogTag, "install camera extension start");
  auto current = EnsureActivator();
  if (!current) return false;
  KVLOGI(kLogTag, "sync activate camera extension , bundleid = {}", current->identifier().value_or(""));
  if (current->syncActivateCameraExtensionWithTimeInterval(kRequestLimit)) {
    KVLOGI(kLogTag, "install camera extension success");
    return true;
  }
  KVLOGE(kLogTag, "install camera extension failed");
  return false;
}

void CameraImpl::OpenSecuritySettings() {
  auto& opener = platform::UrlOpener::Shared();
  if (AtLeast(15, 0)) {
    opener.OpenLoginItemsSettings();
  } else if (AtLeast(13, 0)) {
    opener.OpenUrl(kSecurityGeneral);
  } else {
    opener.OpenUrl(kSecurity);
  }
}

void CameraImpl::PrintCameraExtensionInfo() {
  if (!AtLeast(12, 0)) return;
  const auto db = ReadDatabase();
  if (!db) return;
  for (const auto& [team, identifier, state] : sysext_db::Described(*db)) {
    KVLOGI(kLogTag, "camera extension({},{},{})", team, identifier, state);
  }
}

void CameraImpl::LogCameraExtensionProperties(const platform::SystemExtensionProperties& p) {
  if (!AtLeast(12, 0)) return;
  KVLOGI(kLogTag,
         "current OSSystemExtensionProperties URL = {}, bundleIdentifier = {}, bundleVersion = {}, "
         "bundleShortVersion = {}, isEnabled = {}, isAwaitingUserApproval = {}",
         p.url, p.bundleIdentifier, p.bundleVersion, p.bundleShortVersion, p.isEnabled ? 1 : 0,
         p.isAwaitingUserApproval ? 1 : 0);
}

}  // namespace driver_manager
