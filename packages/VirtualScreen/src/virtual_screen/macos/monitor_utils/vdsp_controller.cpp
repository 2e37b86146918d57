#include "virtual_screen/macos/monitor_utils/vdsp_controller.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "kvlog/log_fmt.h"
#include "platform/audio/audio_hal.h"
#include "platform/display_configuration.h"
#include "platform/display_list.h"
#include "platform/main_queue.h"
#include "platform/process_lookup.h"
#include "platform/system_version.h"

namespace vdsp {

namespace {

constexpr const char* kTag = "\"VirtualScreen\"";

const std::set<std::pair<int, int>> kSupportResolution = {
    {4096, 2160}, {3360, 1440}, {2560, 1440}, {2520, 1080}, {1920, 1080}, {1280, 720},
};
const std::set<std::pair<int, int>> kHiDpiResolution = {{4096, 2160}, {3360, 1440}};
const std::vector<std::pair<uint32_t, uint32_t>> kDefaultModes = {{1280, 720}, {1920, 1080}, {2520, 1080}, {2560, 1440}};

constexpr uint32_t kVirtualDisplayVendor = 505;
constexpr const char* kExtendDisplayName = "ExtendDisplay";
constexpr uint32_t kAddedFlags = 0x110A;
constexpr uint32_t kMaxActiveDisplays = 256;
constexpr size_t kMaxOnlineDisplays = 10;
constexpr const char* kDeviceUids[] = {"TamselDevice_UID", "ZentorAudioDevice_UID"};
constexpr uint32_t kVdspProperty = platform::AudioFourCC("vdsp");

std::atomic<uint32_t> synthesized_serial_num{100};

bool IsMacOS11OrLater() { return platform::SystemVersion::Current().major >= 11; }

// Runs fn on the main queue: in place there, else posted while the caller waits.
void RunOnMain(const std::function<void()>& fn) {
  if (platform::IsMainThread()) {
    fn();
  } else {
    platform::MainQueue().Sync(fn);
  }
}

}  // namespace

class VdspController::VdspControllerImpl {
 public:
  explicit VdspControllerImpl(Timing t) : timing(std::move(t)) {
    if (!timing.sleep) timing.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  }

  // The main thread only tries the lock; the result is unlocked when it failed.
  std::unique_lock<std::mutex> LockOperation() {
    if (platform::IsMainThread()) {
      std::unique_lock<std::mutex> lock(operation_lock, std::try_to_lock);
      if (!lock.owns_lock()) KVLOGI(kTag, "other thread run operation, exit");
      return lock;
    }
    return std::unique_lock<std::mutex>(operation_lock);
  }

  bool StartRun();
  bool StopRun();
  bool FindDevice(const char* uid);
  bool FindAnyDevice() { return FindDevice(kDeviceUids[0]) || FindDevice(kDeviceUids[1]); }
  bool SetVdspEnable(bool enable);
  int32_t WriteVdsp(int32_t value);
  void CGEnableVdsp(int width, int height);
  bool IsVsdp(unsigned display_id);
  void UpdateVdspState(bool enable, unsigned display_id);
  // True when a mode was set: its own callback reports the display.
  bool ChangeResolution(unsigned display_id);

  Timing timing;
  bool started = false;  // under the operation lock
  std::map<int, Callback> callbacks;
  std::atomic<uint32_t> audio_device{0};
  std::unique_ptr<platform::VirtualDisplay> display;  // main thread, or the destructor
  std::atomic<int> width{1920};
  std::atomic<int> height{1080};
  std::atomic<bool> hidpi{false};
  std::atomic<bool> enabled{false};
  std::atomic<uint32_t> display_id{0};
  std::mutex operation_lock;
  std::mutex callback_lock;
  // Where the reconfiguration callback is registered.
  std::shared_ptr<platform::DisplayList> list;
  uint64_t listener = 0;
};

bool VdspController::VdspControllerImpl::StartRun() {
  auto lock = LockOperation();
  if (!lock.owns_lock() || started) return false;
  FindAnyDevice();
  list = platform::DisplayList::Get();
  if (list) {
    // Display changes reach the callback on the main queue.
    list->SetDeliveryQueue([](std::function<void()> task) { platform::MainQueue().Async(std::move(task)); });
    RunOnMain([this] {
      listener = list->AddReconfigurationListener(
          [this](uint32_t id, uint32_t flags) { DisplayReconfigurationCallBack(id, flags, this); });
    });
  }
  started = true;
  return true;
}

bool VdspController::VdspControllerImpl::StopRun() {
  auto lock = LockOperation();
  if (!lock.owns_lock()) return false;
  if (started) {
    if (list) list->RemoveReconfigurationListener(listener);
    started = false;
  }
  return true;
}

bool VdspController::VdspControllerImpl::FindDevice(const char* uid) {
  auto hal = platform::CurrentAudioHal();
  uint32_t device = 0;
  int32_t status = platform::audio_status::kBadObject;
  if (hal) {
    uint32_t size = sizeof(device);
    status = hal->GetPropertyData(platform::kAudioSystemObjectId,
                                  {platform::audio_selector::kTranslateUidToDevice, platform::audio_scope::kGlobal, 0},
                                  uint32_t(std::char_traits<char>::length(uid)), uid, &size, &device);
  }
  audio_device = status == 0 ? device : 0;
  if (status != 0 || device == 0) {
    KVLOGE(kTag, "vdsp no device {}", uid);
    return false;
  }
  KVLOGI(kTag, "vdsp find device {}, id = {}", uid, device);
  return true;
}

int32_t VdspController::VdspControllerImpl::WriteVdsp(int32_t value) {
  auto hal = platform::CurrentAudioHal();
  int32_t status = platform::audio_status::kBadObject;
  if (hal) {
    status = hal->SetPropertyData(audio_device, {kVdspProperty, platform::audio_scope::kGlobal, 0}, 0, nullptr,
                                  sizeof(value), &value);
  }
  KVLOGI(kTag, "AudioObjectSetPropertyData vdsp ret = {}", status);
  return status;
}

bool VdspController::VdspControllerImpl::SetVdspEnable(bool enable) {
  auto lock = LockOperation();
  if (!lock.owns_lock()) return false;
  KVLOGI(kTag, "set vdsp enable = {}", enable);
  if (enabled == enable) return true;
  if (IsMacOS11OrLater()) {
    RunOnMain([this, enable] {
      if (enable) {
        KVLOGI(kTag, "set cgenablevdsp");
        CGEnableVdsp(width, height);
        KVLOGI(kTag, "set cgenablevdsp end");
      } else {
        KVLOGI(kTag, "set cgdisablevdsp");
        display.reset();
        KVLOGI(kTag, "set cgdisablevdsp end");
      }
    });
    return true;
  }
  KVLOGI(kTag, "set old vdsp");
  if (audio_device == 0) FindAnyDevice();
  const int32_t value = enable ? pgrep("SystemUIServer") : -1;
  int32_t status = WriteVdsp(value);
  if (status != 0) {
    FindAnyDevice();
    status = WriteVdsp(value);
  }
  return status == 0;
}

void VdspController::VdspControllerImpl::CGEnableVdsp(int w, int h) {
  const bool hi = kHiDpiResolution.count({w, h}) != 0;
  hidpi = hi;
  std::vector<std::pair<uint32_t, uint32_t>> sizes = kDefaultModes;
  if (hi) sizes = {{uint32_t(w / 2), uint32_t(h / 2)}, {uint32_t(w), uint32_t(h)}};
  std::sort(sizes.begin(), sizes.end());
  platform::VirtualDisplaySettings settings;
  settings.hidpi = hi;
  settings.rotation = 0;
  for (const auto& [mw, mh] : sizes) settings.modes.push_back({mw, mh, 60.0});

  platform::VirtualDisplayDescriptor descriptor;
  descriptor.name = "ScreenShare";
  descriptor.max_pixels_high = uint32_t(h);
  descriptor.max_pixels_wide = uint32_t(w);
  descriptor.width_mm = w * 25.4 / 218;
  descriptor.height_mm = h * 25.4 / 218;
  const uint32_t serial = ++synthesized_serial_num;
  descriptor.serial_num = serial;
  descriptor.serial_number = serial;
  descriptor.product_id = 0;
  descriptor.vendor_id = kVirtualDisplayVendor;

  auto configuration = platform::DisplayConfiguration::Get();
  display = configuration ? configuration->CreateVirtualDisplay(descriptor) : nullptr;
  if (!display || !display->ApplySettings(settings)) KVLOGE(kTag, "CGVirtualDisplay applySettings failed");
}

bool VdspController::VdspControllerImpl::IsVsdp(unsigned id) {
  auto displays = platform::DisplayList::Get();
  auto info = displays ? displays->Information(id) : std::nullopt;
  if (!info) return id == display_id;
  if (IsMacOS11OrLater()) return info->vendor_id == kVirtualDisplayVendor;
  auto name = info->product_names.find("en_US");
  return name != info->product_names.end() && name->second == kExtendDisplayName;
}

void VdspController::VdspControllerImpl::UpdateVdspState(bool enable, unsigned id) {
  if (enabled == enable) return;
  std::lock_guard<std::mutex> lock(callback_lock);
  for (const auto& [cb_id, fn] : callbacks) {
    KVLOGI(kTag, "callback({}) run", cb_id);
    fn(enable, id);
  }
  enabled = enable;
  display_id = enable ? id : 0;
  KVLOGI(kTag, "finished callback");
}

bool VdspController::VdspControllerImpl::ChangeResolution(unsigned id) {
  KVLOGI(kTag, "change resolution");
  auto configuration = platform::DisplayConfiguration::Get();
  if (!configuration) {
    KVLOGE(kTag, "Resolution not supported");
    return false;
  }
  const uint32_t w = uint32_t(width.load());
  const uint32_t h = uint32_t(height.load());
  const bool hi = hidpi;
  auto wanted = [&](const platform::DisplayMode& m) {
    if (!hi) return m.width == w && m.height == h;
    return m.pixel_width == w && m.pixel_height == h && m.width == w / 2 && m.height == h / 2;
  };
  auto current = configuration->CurrentMode(id);
  if (current && wanted(*current)) {
    KVLOGI(kTag, "Don't need changed the resolution");
    return false;
  }
  auto modes = configuration->AllModes(id);
  if (modes.empty()) {
    KVLOGE(kTag, "Resolution not supported");
    return false;
  }
  std::optional<platform::DisplayMode> chosen;
  for (const auto& m : modes) {
    KVLOGI(kTag, "virtual screen, mode({}, {}, {}, {})", m.width, m.height, m.pixel_width, m.pixel_height);
  }
  for (const auto& m : modes) {
    if (!wanted(m)) continue;
    KVLOGI(kTag, "switch mode({},{},{},{})", m.width, m.height, m.pixel_width, m.pixel_height);
    chosen = m;
  }
  if (!chosen) {
    KVLOGE(kTag, "Resolution not supported");
    return false;
  }
  if (configuration->SetMode(id, *chosen) == 0) {
    KVLOGI(kTag, "Resolution changed successfully");
    return true;
  }
  KVLOGE(kTag, "Failed to change resolution");
  return false;
}

VdspController::VdspController() : VdspController(Timing{}) {}

VdspController::VdspController(Timing timing) : impl_(std::make_unique<VdspControllerImpl>(std::move(timing))) {}

VdspController::~VdspController() {
  if (!impl_->StopRun() && impl_->list) {
    // The main thread found the lock taken: the callback must still go.
    impl_->list->RemoveReconfigurationListener(impl_->listener);
  }
}

bool VdspController::StartRun() { return impl_->StartRun(); }

bool VdspController::SetVirtualDisplayResolution(int width, int height) {
  auto lock = impl_->LockOperation();
  if (!lock.owns_lock()) return false;
  if (!kSupportResolution.count({width, height})) {
    KVLOGE(kTag, "not support resolution {} {}", width, height);
    return false;
  }
  impl_->width = width;
  impl_->height = height;
  KVLOGI(kTag, "change resolution to {} {}", width, height);
  return true;
}

int VdspController::RegisterCallback(Callback fn) {
  std::lock_guard<std::mutex> lock(impl_->callback_lock);
  int id = 0;
  while (impl_->callbacks.count(id)) ++id;
  KVLOGI(kTag, "register callback = {}", id);
  impl_->callbacks[id] = std::move(fn);
  return id;
}

void VdspController::UnRegisterCallback(int id) {
  std::lock_guard<std::mutex> lock(impl_->callback_lock);
  KVLOGI(kTag, "erase callback = {}", id);
  impl_->callbacks.erase(id);
}

bool VdspController::SyncVdspEnable(bool enable, unsigned long& displayId) {
  KVLOGI(kTag, "SyncVdspEnable = {}, display_id = {}", enable, displayId);
  if (impl_->enabled == enable) {
    KVLOGE(kTag, "already open or close virtual display");
    return false;
  }
  const std::vector<unsigned> before = GetExtendDisplayIds();
  impl_->SetVdspEnable(enable);
  auto lock = impl_->LockOperation();
  if (!lock.owns_lock()) return false;

  const bool main = platform::IsMainThread();
  const auto start = std::chrono::steady_clock::now();
  while (impl_->enabled != enable && std::chrono::steady_clock::now() - start < impl_->timing.max_check) {
    if (main) {
      // Lets the reconfiguration callback in.
      platform::MainQueue().ServeFor(impl_->timing.check_interval);
    } else {
      impl_->timing.sleep(impl_->timing.check_interval);
    }
  }

  if (enable) {
    const std::vector<unsigned> after = GetExtendDisplayIds();
    unsigned found = 0;
    for (auto it = after.rbegin(); it != after.rend(); ++it) {
      if (std::find(before.begin(), before.end(), *it) == before.end()) {
        found = *it;
        break;
      }
    }
    displayId = found;
    if (found == 0) {
      KVLOGE(kTag, "open virtual display failed");
      return false;
    }
    KVLOGI(kTag, "end open Vdsp");
    impl_->enabled = true;
    return true;
  }
  KVLOGI(kTag, "end close Vdsp");
  impl_->enabled = false;
  displayId = 0;
  return true;
}

bool IsExtendDisplay(unsigned displayId) {
  auto displays = platform::DisplayList::Get();
  auto info = displays ? displays->Information(displayId) : std::nullopt;
  if (!info) return false;
  if (IsMacOS11OrLater()) return info->vendor_id == kVirtualDisplayVendor;
  auto name = info->product_names.find("en_US");
  return name != info->product_names.end() && name->second == kExtendDisplayName;
}

std::vector<unsigned> GetExtendDisplayIds() {
  std::vector<unsigned> ids;
  auto displays = platform::DisplayList::Get();
  if (!displays) return ids;
  auto active = displays->Displays();
  if (active.size() > kMaxActiveDisplays) active.resize(kMaxActiveDisplays);
  for (const auto& d : active) {
    std::printf("%u\n", d.id);
    if (IsExtendDisplay(d.id)) ids.push_back(d.id);
  }
  std::fflush(stdout);
  return ids;
}

void DisplayReconfigurationCallBack(unsigned displayId, unsigned flags, void* userInfo) {
  auto* impl = static_cast<VdspController::VdspControllerImpl*>(userInfo);
  KVLOGI(kTag, "DisplayReconfigurationCallBack = {}, flag = {}", displayId, flags);
  if (!impl || !impl->IsVsdp(displayId)) return;
  if (flags == kAddedFlags || (flags & platform::kDisplayAddFlag)) {
    KVLOGI(kTag, "open virtual screen success");
    if (auto configuration = platform::DisplayConfiguration::Get()) {
      auto change = configuration->BeginConfiguration();
      const uint32_t main = configuration->list() ? configuration->list()->MainDisplayId() : 0;
      for (uint32_t id : configuration->OnlineDisplays(kMaxOnlineDisplays)) {
        if (id != main) configuration->ConfigureMirror(change, id, 0);
      }
      configuration->CompleteConfiguration(change, true);
    }
    if (impl->ChangeResolution(displayId)) return;
    impl->UpdateVdspState(true, displayId);
  } else if (flags & platform::kDisplaySetModeFlag) {
    KVLOGI(kTag, "change virtual screen resolution success");
    impl->UpdateVdspState(true, displayId);
  } else if (flags & platform::kDisplayRemoveFlag) {
    KVLOGI(kTag, "remove virtual screen success");
    impl->UpdateVdspState(false, displayId);
  }
}

int pgrep(const char* name) {
  if (!name) return 0;
  return int(platform::FindProcessByName(name));
}

}  // namespace vdsp
