// The application's coordinator of the virtual-device drivers: the HAL audio
// driver, the camera driver (system extension, or DAL plug-in on older
// systems) and the privileged helper daemon. One install task runs at a time,
// each on a thread of its own.
#pragma once

#include <QWeakPointer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>

class Controller;

namespace driver_manager {
class SpeakerDriverManager;
class CameraDriverManager;
}  // namespace driver_manager

namespace utils {

class DriverManager {
 public:
  static DriverManager* GetInstance();

  void SetController(QWeakPointer<Controller> controller);
  bool RootDriverIsReady();
  bool CameraDriverIsReady();
  void InstallRootDriverAndCameraDriver();
  void InstallRootDriver();
  void InstallCameraDriver();
  bool isFirstInstallCameraExtension();
  void UninstallCameraDriver();
  void PrintCameraExtensionInfo();

  // The least interval between two info lines of "CameraDriverIsReady false" (5000 ms).
  void SetCameraLogInterval(std::chrono::milliseconds interval);

  DriverManager(const DriverManager&) = delete;
  DriverManager& operator=(const DriverManager&) = delete;

 private:
  friend class DriverManagerTestPeer;  // tests only

  DriverManager();
  ~DriverManager();

  enum TaskBodies : unsigned { kRootBody = 1, kCameraBody = 2 };
  // False (and logs "install future is busy") while the last task runs.
  bool IsBusy();
  void Start(unsigned bodies, void (DriverManager::*task)());
  void CombinedTask();
  void RootTask();
  void CameraTask();
  void InstallRootDriver_();
  void InstallCameraDriver_();

  std::atomic<int64_t> last_camera_log_ms_{0};
  QWeakPointer<Controller> controller_;
  std::unique_ptr<driver_manager::SpeakerDriverManager> audio_manager_;
  std::unique_ptr<driver_manager::CameraDriverManager> camera_manager_;
  std::mutex future_mutex_;
  std::future<void> future_;
  std::atomic<bool> first_install_{false};
  // The bodies of the running task: a driver is not ready while its install runs.
  std::atomic<unsigned> running_bodies_{0};
  std::atomic<int64_t> camera_log_interval_ms_{5000};
};

}  // namespace utils
