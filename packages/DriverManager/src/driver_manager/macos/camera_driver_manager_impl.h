// The process-wide implementation object behind every CameraDriverManager.
// Its two paths are fixed at construction. The DAL plug-in installation is
// serialised by a try-lock; the extension activator is replaced while other
// threads may read it, so it is only reached through a lock.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "BSCameraExtensionActivator.h"
#include "camera_driver_manager.h"
#include "driver_manager/singleton.h"
#include "platform/bundle/bundle.h"

namespace driver_manager {

class CameraDriverManager::CameraDriverManagerImpl : public Singleton<CameraDriverManager::CameraDriverManagerImpl> {
 public:
  CameraDriverManagerImpl();
  ~CameraDriverManagerImpl() override;

  // Facade operations.
  std::string GetProgramDriverPath() const { return program_driver_path_; }
  std::string GetSystemDriverPath() const { return system_driver_path_; }
  bool ShouldUpdateDriver();
  bool SystemDriverIsInstalled();
  bool InstallDriver();
  bool UninstallDriver();
  bool IsInstallExtension();
  bool IsDALCameraDriverInstalled();
  bool UninstallDALCameraDriver();
  void PrintCameraExtensionInfo();

  // DAL plug-in side.
  std::string GetProgramDriverPath_();
  std::string GetBundleDriverPath_(const std::optional<platform::Bundle>& bundle);
  bool IsCameraDriver(const std::string& path);
  bool IsNeedUpdateDriver(const std::string& program_path, const std::string& system_path);
  bool InstallCameraDriver_(const std::string& source);
  // "/Library/CoreMediaIO/Plug-Ins/DAL/" and the installed plug-in, under the system root.
  static std::string DALFolder();
  static std::string InstalledDALPath();

  // System-extension side.
  bool initExtensionActivator();
  std::string GetSytemExtensionPath();
  bool IsNeedUpdateExtension();
  bool ShouldUnInstallOldCameraDriver();
  bool IsCameraExtensionInstalled();
  bool IsCameraExtensionWaitingUserApproval_();
  bool IsCameraExtensionUserDisabled_();
  bool InstallCameraExtension_();
  void UnInstallOldCameraDriverIfNeed();
  void OpenSecuritySettings();
  void LogCameraExtensionProperties(const platform::SystemExtensionProperties& properties);

  std::shared_ptr<BSCameraExtensionActivator> activator() const;

 private:
  // The activator, created when there is none; null when that fails.
  std::shared_ptr<BSCameraExtensionActivator> EnsureActivator();

  std::string program_driver_path_;
  std::string system_driver_path_;
  std::mutex mutex_;
  mutable std::mutex activator_mutex_;
  std::shared_ptr<BSCameraExtensionActivator> activator_;
};

}  // namespace driver_manager
