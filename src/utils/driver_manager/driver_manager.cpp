#include "utils/driver_manager/driver_manager.h"

#include "camera_driver_manager.h"
#include "deamon_service.h"
#include "kvlog/log_fmt.h"
#include "speaker_driver_manager.h"
#include "utils/log_tag.h"

namespace utils {

namespace {

// Clears the running bodies when the task ends, also by an exception.
class RunningBodies {
 public:
  RunningBodies(std::atomic<unsigned>& bodies) : bodies_(bodies) {}
  ~RunningBodies() { bodies_.store(0); }

 private:
  std::atomic<unsigned>& bodies_;
};

}  // namespace

DriverManager* DriverManager::GetInstance() {
  static DriverManager instance;
  return &instance;
}

DriverManager::DriverManager()
    : audio_manager_(std::make_unique<driver_manager::SpeakerDriverManager>()),
      camera_manager_(std::make_unique<driver_manager::CameraDriverManager>()) {}

DriverManager::~DriverManager() {
  std::lock_guard<std::mutex> lock(future_mutex_);
  if (future_.valid()) future_.wait();
}

void DriverManager::SetController(QWeakPointer<Controller> controller) { controller_ = std::move(controller); }

void DriverManager::SetCameraLogInterval(std::chrono::milliseconds interval) {
  camera_log_interval_ms_.store(interval.count());
}

bool DriverManager::RootDriverIsReady() {
  const bool audio = audio_manager_->ShouldUpdateDriver();
  const bool dal = camera_manager_->IsInstallExtension() ? false : camera_manager_->ShouldUpdateDriver();
  const bool deamon = launchdeamon::LaunchDeamon::ShouldUpdate();
  KVLOGI(kLogTag, "should_update_audio_driver = {}, should_update_dal_driver = {}, should_update_deamon_app = {}",
         audio, dal, deamon);
  // The audio manager answers false while its own install runs.
  if (running_bodies_.load() & kRootBody) return false;
  return !audio && !dal && !deamon;
}

bool DriverManager::CameraDriverIsReady() {
  const bool should_update = camera_manager_->ShouldUpdateDriver() || (running_bodies_.load() & kCameraBody) != 0;
  if (should_update) {
    kvlog::Throttle(last_camera_log_ms_, std::chrono::milliseconds(camera_log_interval_ms_.load()),
                    kvlog::FileName(__FILE__), __LINE__, __func__, kLogTag, "CameraDriverIsReady false");
  } else {
    KVLOGI(kLogTag, "CameraDriverIsReady true");
  }
  return !should_update;
}

bool DriverManager::IsBusy() {
  // A task whose body has returned is only handing over its result.
  if (future_.valid() && running_bodies_.load() == 0) future_.wait();
  if (future_.valid() && future_.wait_until(std::chrono::steady_clock::now()) != std::future_status::ready) {
    KVLOGW(kLogTag, "install future is busy");
    return true;
  }
  return false;
}

void DriverManager::Start(unsigned bodies, void (DriverManager::*task)()) {
  running_bodies_.store(bodies);
  future_ = std::async(std::launch::async, [this, task] {
    RunningBodies guard(running_bodies_);
    (this->*task)();
  });
}

void DriverManager::InstallRootDriverAndCameraDriver() {
  std::lock_guard<std::mutex> lock(future_mutex_);
  if (IsBusy()) return;
  const unsigned bodies = kRootBody | (camera_manager_->IsInstallExtension() ? kCameraBody : 0u);
  Start(bodies, &DriverManager::CombinedTask);
}

void DriverManager::InstallRootDriver() {
  std::lock_guard<std::mutex> lock(future_mutex_);
  if (IsBusy()) return;
  KVLOGI(kLogTag, "InstallRootDriver");
  Start(kRootBody, &DriverManager::RootTask);
}

void DriverManager::InstallCameraDriver() {
  if (!camera_manager_->IsInstallExtension()) {
    InstallRootDriver();
    return;
  }
  std::lock_guard<std::mutex> lock(future_mutex_);
  if (IsBusy()) return;
  KVLOGI(kLogTag, "Install Camera Extension");
  Start(kCameraBody, &DriverManager::CameraTask);
}

bool DriverManager::isFirstInstallCameraExtension() { return first_install_.exchange(false); }

void DriverManager::UninstallCameraDriver() {
  KVLOGI(kLogTag, "DeactiveCameraExtension");
  camera_manager_->UninstallDriver();
}

void DriverManager::PrintCameraExtensionInfo() { camera_manager_->PrintCameraExtensionInfo(); }

void DriverManager::CombinedTask() {
  InstallRootDriver_();
  if (camera_manager_->IsInstallExtension()) InstallCameraDriver_();
}

void DriverManager::RootTask() { InstallRootDriver_(); }

void DriverManager::CameraTask() { InstallCameraDriver_(); }

void DriverManager::InstallRootDriver_() {
  audio_manager_->ResetIsCanceled();
  if (audio_manager_->ShouldUpdateDriver()) {
    const bool ret = audio_manager_->InstallDriver();
    KVLOGI(kLogTag, "should install audio driver, install ret = {}", ret);
  }
  if (!camera_manager_->IsInstallExtension() && camera_manager_->ShouldUpdateDriver()) {
    const bool ret = camera_manager_->InstallDriver();
    KVLOGI(kLogTag, "should install camera dal driver, install ret = {}", ret);
  }
  if (launchdeamon::LaunchDeamon::Install() == 0) launchdeamon::LaunchDeamon::Enable();
}

void DriverManager::InstallCameraDriver_() {
  if (camera_manager_->IsDALCameraDriverInstalled()) {
    KVLOGI(kLogTag, "Detect DAL camera driver installed, should uninstall it");
    audio_manager_->ResetIsCanceled();
    camera_manager_->UninstallDALCameraDriver();
  }
  if (!camera_manager_->ShouldUpdateDriver()) return;
  if (!camera_manager_->SystemDriverIsInstalled()) {
    KVLOGI(kLogTag, "First install camera extension");
    first_install_.store(true);
  }
  const bool ret = camera_manager_->InstallDriver();
  KVLOGI(kLogTag, "should install camera extension, install ret = {}", ret);
}

}  // namespace utils
