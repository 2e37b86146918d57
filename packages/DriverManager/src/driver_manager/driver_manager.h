// The driver-manager interface of the camera and the speaker driver managers.
#pragma once

#include <string>

namespace driver_manager {

class IDriverManager {
 public:
  virtual ~IDriverManager() = default;
  // The driver bundle shipped inside the application.
  virtual std::string GetProgramDriverPath() const = 0;
  // The driver as installed in the system.
  virtual std::string GetSystemDriverPath() const = 0;
  // The installed driver is missing or differs from the shipped one.
  virtual bool ShouldUpdateDriver() = 0;
  virtual bool SystemDriverIsInstalled() = 0;
  virtual bool InstallDriver() = 0;
};

}  // namespace driver_manager
