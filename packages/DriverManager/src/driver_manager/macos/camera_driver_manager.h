// The camera driver manager: the camera system extension from macOS 12.3 on,
// the DAL camera plug-in before. Every facade forwards to one process-wide
// implementation object.
#pragma once

#include <string>

#include "driver_manager/driver_manager.h"

namespace driver_manager {

class CameraDriverManager : public IDriverManager {
 public:
  class CameraDriverManagerImpl;

  CameraDriverManager();
  ~CameraDriverManager() override;

  std::string GetProgramDriverPath() const override;
  std::string GetSystemDriverPath() const override;
  bool ShouldUpdateDriver() override;
  bool SystemDriverIsInstalled() override;
  bool InstallDriver() override;
  virtual bool UninstallDriver();
  virtual bool IsInstallExtension();
  virtual bool IsDALCameraDriverInstalled();
  virtual bool UninstallDALCameraDriver();
  virtual void PrintCameraExtensionInfo();

 private:
  CameraDriverManagerImpl* impl_;  // not owned: the process-wide object
};

}  // namespace driver_manager
