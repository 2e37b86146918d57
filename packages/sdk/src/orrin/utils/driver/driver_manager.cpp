#include "orrin/utils/driver/driver_manager.h"

#include <mutex>

#include "camera_driver_manager.h"
#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"
#include "speaker_driver_manager.h"

namespace kvs::utils {

class DriverManager::Impl {
 public:
  Impl()
      : camera_(std::make_shared<driver_manager::CameraDriverManager>()),
        speaker_(std::make_shared<driver_manager::SpeakerDriverManager>()) {}

  void InstallDriverIfNeed() {
    if (!speaker_->ShouldUpdateDriver() && !camera_->ShouldUpdateDriver()) {
      KVLOGI(kLogTag, "drivers has installed");
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
      KVLOGI(kLogTag, "other thread run install driver, exit");
      return;
    }
    KVLOGI(kLogTag, "Install driver if Need");
    if (speaker_->ShouldUpdateDriver()) {
      const bool ret = speaker_->InstallDriver();
      KVLOGI(kLogTag, "should install audio driver, install ret = {}", ret);
      if (!ret) {
        KVLOGE(kLogTag, "stop install driver");
        return;
      }
    }
    if (camera_->ShouldUpdateDriver()) {
      const bool ret = camera_->InstallDriver();
      KVLOGI(kLogTag, "should install camera driver, install ret = {}", ret);
    }
  }

 private:
  std::shared_ptr<driver_manager::CameraDriverManager> camera_;
  std::shared_ptr<driver_manager::SpeakerDriverManager> speaker_;
  std::mutex mutex_;
};

DriverManager::DriverManager() : impl_(std::make_unique<Impl>()) {}

DriverManager::~DriverManager() = default;

void DriverManager::InstallDriverIfNeed() { impl_->InstallDriverIfNeed(); }

}  // namespace kvs::utils
