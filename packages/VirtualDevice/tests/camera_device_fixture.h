// A computer for the virtual camera: an application bundle whose
// "Contents/Library/SystemExtensions" holds camera extensions (Info.plist
// written with libplist), a system version, private preference and port
// folders, and a listener that keeps every picture it is handed.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundle/bundle.h"
#include "platform/bundle/plist.h"
#include "platform/defaults/user_defaults.h"
#include "platform/port/bootstrap_port.h"
#include "platform/system_version.h"
#include "testsupport/temp_dir.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/virtual_camera_device.h"

namespace camtest {

constexpr char kDisplayName[] = "Corvane Camera";

class CameraComputer {
 public:
  explicit CameraComputer(platform::SystemVersion version = {14, 0, 0});

  const std::string& App() const { return app_; }
  std::string ExtensionsFolder() const { return app_ + "/Contents/Library/SystemExtensions"; }
  // An extension bundle "<name>" with the given Info.plist entries (strings,
  // or an integer where the value is "#<n>"); returns its path.
  std::string AddExtension(const std::string& name, const std::map<std::string, std::string>& info);
  void MakeExtensionsFolder();
  // The usual single extension, named kDisplayName.
  std::string AddCameraExtension() {
    return AddExtension("camera.systemextension",
                        {{"CFBundleShortVersionString", "1.0.0"}, {"CFBundleDisplayName", kDisplayName}});
  }
  std::string PreferencesFolder() const { return dir_.path() + "/prefs"; }

 private:
  testsupport::TempDir dir_{"vcam"};
  std::string app_;
  platform::ScopedMainBundle bundle_;
  platform::ScopedSystemVersion version_;
  platform::ScopedPreferencesFolder prefs_;
  platform::ScopedServicePortFolder ports_;
};

class RecordingListener : public virtual_device::IVirtualVideoDevice::IVirtualVideoDeviceListener {
 public:
  struct Shared {
    std::mutex mutex;
    std::vector<std::shared_ptr<virtual_device::IVideoFrame>> frames;
    std::atomic<int> errors{0};
    std::atomic<bool> destroyed{false};
    size_t Count() {
      std::lock_guard<std::mutex> lock(mutex);
      return frames.size();
    }
  };
  explicit RecordingListener(std::shared_ptr<Shared> shared, size_t keep = 64)
      : shared_(std::move(shared)), keep_(keep) {}
  ~RecordingListener() override { shared_->destroyed = true; }
  void OnError(virtual_device::ErrorCode) override { ++shared_->errors; }
  void OnDecodeData(std::shared_ptr<virtual_device::IVideoFrame> frame) override;

 private:
  std::shared_ptr<Shared> shared_;
  size_t keep_;
};

}  // namespace camtest
