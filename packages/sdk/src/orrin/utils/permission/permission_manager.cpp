#include "orrin/utils/permission/permission_manager.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"
#include "orrin/utils/permission/system_info.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "platform/bundle/bundle.h"
#include "platform/capture/screen_capture.h"
#include "platform/capture/stream_capture.h"
#include "platform/defaults/user_defaults.h"
#include "platform/permission/permission_store.h"
#include "platform/serial_queue.h"
#include "platform/system_version.h"
#include "platform/video/pixel_buffer.h"
#include "platform/window_list.h"
#include "platform/workspace/url_opener.h"
#include "task_utils.h"

namespace kvs::utils {

namespace {

constexpr char kPanePrefix[] = "x-apple.systempreferences:com.apple.preference.security?Privacy_";
constexpr char kBluetoothRequestKey[] = "BluetoothRequestKey";
constexpr char kMicrophoneAccessKey[] = "MicrophoneAccessKey";
// The application's standard user-defaults suite.
constexpr char kStandardDefaults[] = "CorvaneClient";

constexpr int kLocationAuthorizedAlways = 3;
constexpr int kBluetoothAllowedAlways = 3;
constexpr int kMicrophoneAuthorized = 3;
constexpr int kCentralPoweredOn = 5;

// The platform's availability check for "major.minor".
bool SystemAtLeast(int major, int minor) {
  const auto v = platform::SystemVersion::Current();
  return v.major > major || (v.major == major && v.minor >= minor);
}

void OpenPane(const char* name) { platform::UrlOpener::Shared().OpenUrl(std::string(kPanePrefix) + name); }

std::optional<std::string> MainBundleIdentifier() {
  const auto bundle = platform::Bundle::Main();
  if (!bundle) return std::nullopt;
  const auto info = bundle->InfoDictionary();
  if (!info) return std::nullopt;
  const std::string* id = info->FindString("CFBundleIdentifier");
  if (!id || id->empty()) return std::nullopt;
  return *id;
}

// Resets the system's stored decision for the service.
void ResetTcc(const char* service) {
  const auto id = MainBundleIdentifier();
  if (!id) return;
  ::utils::RunCommand(platform::CommandStep{"tccutil", "reset", service, *id});
}

bool DefaultsFlag(const char* key) { return platform::UserDefaults(kStandardDefaults).IntegerForKey(key) != 0; }

void SetDefaultsFlag(const char* key) {
  platform::UserDefaults defaults(kStandardDefaults);
  defaults.SetInteger(key, 1);
  defaults.Synchronize();
}

}  // namespace

class PermissionManager::PermissionManagerImpl {
 public:
  bool CheckScreenCaptureAccess();
  void RequestScreenCaptureAccess();
  void OpenScreenCapturePreference();
  void ResetScreenCaptureAccess();
  void RequestScreenCaptureAccessUingSCK();

  bool CheckPostEventAccess();
  void RequestPostEventAccess();
  void OpenPostEventPreference();
  void ResetPostEventAccess();

  bool CheckLocationAccess();
  void RequestLocationAccess();
  void OpenLocationPreference();

  bool CheckBluetoothAccess();
  void RequestBluetoothAccess();
  void OpenBluetoothPreference();

  bool CheckMicrophoneAccess();
  void RequestMicrophoneAccess();
  void OpenMicrophonePreference();

 private:
  void MakeCentralManager();

  std::once_flag screen_reset_once_;
  std::once_flag post_event_reset_once_;
  std::once_flag location_once_;
  bool central_manager_ = false;
};

bool PermissionManager::PermissionManagerImpl::CheckScreenCaptureAccess() {
  if (!SystemAtLeast(10, 15)) return true;
  const uint32_t own = static_cast<uint32_t>(::getpid());
  auto list = platform::WindowList::Get();
  if (!list) return false;
  bool granted = false;
  for (const auto& w : list->Windows()) {
    if (!list->IsListed(w.number)) continue;  // on-screen windows only
    if (w.pid == own || w.title.empty()) continue;
    const auto app = platform::RunningApplicationWithPid(w.pid);
    if (!app || app->executable_name == "Dock") continue;
    granted = true;
    break;
  }
  KVLOGD(kLogTag, "CheckScreenCaptureAccess = {}", granted);
  return granted;
}

void PermissionManager::PermissionManagerImpl::RequestScreenCaptureAccess() {
  KVLOGD(kLogTag, "RequestScreenCaptureAccess");
  std::call_once(screen_reset_once_, [this] {
    if (!CheckScreenCaptureAccess()) ResetScreenCaptureAccess();
  });
  if (SystemAtLeast(13, 0)) {
    RequestScreenCaptureAccessUingSCK();
  } else if (SystemAtLeast(10, 15)) {
    auto capture = platform::ScreenCapture::Get();
    if (capture) {
      auto stream = capture->CreateDisplayStream(0, 1, 1, platform::kPixelFormat32BGRA, {},
                                                 std::make_shared<platform::SerialQueue>("permission"),
                                                 [](platform::FrameStatus, uint64_t, platform::PixelBuffer*,
                                                    platform::DisplayStreamUpdate*) {});
      stream.reset();
    }
  }
  OpenScreenCapturePreference();
}

void PermissionManager::PermissionManagerImpl::RequestScreenCaptureAccessUingSCK() {
  auto layer = platform::StreamCapture::Get();
  if (!layer) return;
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  bool errored = false;
  layer->GetShareableContent(false, true,
                             [&](std::shared_ptr<const platform::ShareableContent>,
                                 std::optional<platform::StreamError> error) {
                               std::lock_guard<std::mutex> lock(mutex);
                               errored = error.has_value();
                               done = true;
                               done_cv.notify_all();
                             });
  std::unique_lock<std::mutex> lock(mutex);
  done_cv.wait(lock, [&] { return done; });
  (void)errored;
}

void PermissionManager::PermissionManagerImpl::OpenScreenCapturePreference() {
  KVLOGD(kLogTag, "OpenScreenCapturePreference");
  OpenPane("ScreenCapture");
}

void PermissionManager::PermissionManagerImpl::ResetScreenCaptureAccess() {
  KVLOGI(kLogTag, "ResetScreenCaptureAccess");
  ResetTcc("ScreenCapture");
}

bool PermissionManager::PermissionManagerImpl::CheckPostEventAccess() {
  if (!SystemAtLeast(10, 14)) return true;
  const bool trusted = platform::PermissionStore::Get()->AccessibilityTrusted();
  KVLOGD(kLogTag, "CheckPostEventAccess = {}", trusted);
  return trusted;
}

void PermissionManager::PermissionManagerImpl::RequestPostEventAccess() {
  KVLOGD(kLogTag, "RequestPostEventAccess");
  if (!SystemAtLeast(10, 14)) return;
  std::call_once(post_event_reset_once_, [this] {
    if (!CheckPostEventAccess()) ResetPostEventAccess();
  });
  if (platform::PermissionStore::Get()->PromptAccessibility()) KVLOGD(kLogTag, "RequestPostEventEnd");
  OpenPostEventPreference();
}

void PermissionManager::PermissionManagerImpl::OpenPostEventPreference() {
  KVLOGD(kLogTag, "OpenPostEventPreference");
  OpenPane("Accessibility");
}

void PermissionManager::PermissionManagerImpl::ResetPostEventAccess() {
  KVLOGI(kLogTag, "ResetPostEventAccess");
  ResetTcc("Accessibility");
}

bool PermissionManager::PermissionManagerImpl::CheckLocationAccess() {
  if (!ProcessInfo::Available("11.0")) return true;
  auto store = platform::PermissionStore::Get();
  std::call_once(location_once_, [&store] {
    KVLOGD(kLogTag, "requestAlwaysAuthorization");
    store->RequestLocationAlways();
  });
  const int status = store->LocationStatus();
  KVLOGD(kLogTag, "CheckLocationAccess = {}", status);
  return status == kLocationAuthorizedAlways;
}

void PermissionManager::PermissionManagerImpl::RequestLocationAccess() {
  KVLOGD(kLogTag, "RequestLocationAccess");
  if (!ProcessInfo::Available("11.0")) return;
  KVLOGD(kLogTag, "requestAlwaysAuthorization");
  platform::PermissionStore::Get()->RequestLocationAlways();
}

void PermissionManager::PermissionManagerImpl::OpenLocationPreference() {
  KVLOGD(kLogTag, "OpenLocationPreference");
  if (ProcessInfo::Available("11.0")) OpenPane("LocationServices");
}

void PermissionManager::PermissionManagerImpl::MakeCentralManager() {
  if (central_manager_) return;
  platform::PermissionStore::Get()->CreateCentralManager();
  central_manager_ = true;
}

bool PermissionManager::PermissionManagerImpl::CheckBluetoothAccess() {
  bool granted = false;
  if (SystemAtLeast(10, 15)) {
    granted = platform::PermissionStore::Get()->BluetoothAuthorization() == kBluetoothAllowedAlways;
  } else {
    MakeCentralManager();
    // The central manager's state: powered on (5) only while the controller is on.
    const auto power = platform::DefaultBluetoothControllerPowerState();
    const int state = power && *power == 1 ? kCentralPoweredOn : 0;
    granted = state == kCentralPoweredOn;
  }
  KVLOGD(kLogTag, "CheckBluetoothAccess = {}", granted);
  return granted;
}

void PermissionManager::PermissionManagerImpl::RequestBluetoothAccess() {
  KVLOGD(kLogTag, "RequestBluetoothAccess");
  if (DefaultsFlag(kBluetoothRequestKey)) {
    OpenBluetoothPreference();
  } else {
    MakeCentralManager();
  }
  SetDefaultsFlag(kBluetoothRequestKey);
}

void PermissionManager::PermissionManagerImpl::OpenBluetoothPreference() {
  KVLOGD(kLogTag, "OpenBluetoothPreference");
  OpenPane("Bluetooth");
}

bool PermissionManager::PermissionManagerImpl::CheckMicrophoneAccess() {
  if (!SystemAtLeast(10, 14)) return true;
  const int status = platform::PermissionStore::Get()->MicrophoneStatus();
  KVLOGD(kLogTag, "CheckMicrophoneAccess = {}", status);
  return status == kMicrophoneAuthorized;
}

void PermissionManager::PermissionManagerImpl::RequestMicrophoneAccess() {
  KVLOGD(kLogTag, "RequestMicrophoneAccess");
  if (!SystemAtLeast(10, 14)) return;
  if (DefaultsFlag(kMicrophoneAccessKey)) {
    OpenMicrophonePreference();
  } else {
    platform::PermissionStore::Get()->RequestMicrophone();
  }
  SetDefaultsFlag(kMicrophoneAccessKey);
}

void PermissionManager::PermissionManagerImpl::OpenMicrophonePreference() {
  KVLOGD(kLogTag, "OpenMicrophonePreference");
  OpenPane("Microphone");
}

PermissionManager* PermissionManager::GetInstance() {
  static PermissionManager instance;
  return &instance;
}

PermissionManager::PermissionManager() : impl_(std::make_unique<PermissionManagerImpl>()) {}
PermissionManager::~PermissionManager() = default;

bool PermissionManager::CheckScreenCaptureAccess() { return impl_->CheckScreenCaptureAccess(); }
void PermissionManager::RequestScreenCaptureAccess() { impl_->RequestScreenCaptureAccess(); }
bool PermissionManager::CheckPostEventAccess() { return impl_->CheckPostEventAccess(); }
void PermissionManager::RequestPostEventAccess() { impl_->RequestPostEventAccess(); }
bool PermissionManager::CheckLocationAccess() { return impl_->CheckLocationAccess(); }
void PermissionManager::RequestLocationAccessAndOpenPreference() {
  impl_->RequestLocationAccess();
  impl_->OpenLocationPreference();
}
bool PermissionManager::CheckBluetoothAccess() { return impl_->CheckBluetoothAccess(); }
void PermissionManager::RequestBluetoothAccess() { impl_->RequestBluetoothAccess(); }
bool PermissionManager::CheckMicrophoneAccess() { return impl_->CheckMicrophoneAccess(); }
void PermissionManager::RequestMicrophoneAccess() { impl_->RequestMicrophoneAccess(); }

}  // namespace kvs::utils
