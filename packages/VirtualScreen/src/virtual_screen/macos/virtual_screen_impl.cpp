#include <atomic>
#include <mutex>

#include "kvlog/log_fmt.h"
#include "virtual_screen/virtual_screen.h"

#ifndef VIRTUAL_SCREEN_BUILD_TEXT
#define VIRTUAL_SCREEN_BUILD_TEXT "unknown"
#endif

namespace virtual_screen {

namespace {
constexpr const char* kTag = "\"VirtualScreen\"";
constexpr int kOk = 0;
constexpr int kOpened = 7;
constexpr int kNotSupported = 8;
constexpr int kFailed = 10;
}  // namespace

class VirtualScreen::VirtualScreenImpl {
 public:
  explicit VirtualScreenImpl(vdsp::Timing timing) : controller(std::move(timing)) {}

  int SetResolution(Resolution r) {
    if (screen_id != 0) return kOpened;
    KVLOGI(kTag, "set resolution({},{})", r.width, r.height);
    {
      std::lock_guard<std::mutex> lock(mutex);
      resolution = r;
    }
    return controller.SetVirtualDisplayResolution(r.width, r.height) ? kOk : kNotSupported;
  }

  // Runs one open or close; the screen id takes what the controller found.
  int Sync(bool enable) {
    const unsigned long before = static_cast<unsigned long>(screen_id.load());
    unsigned long id = before;
    const bool ok = controller.SyncVdspEnable(enable, id);
    if (id != before) screen_id = id;
    return ok ? kOk : kFailed;
  }

  vdsp::VdspController controller;
  std::atomic<uint64_t> screen_id{0};
  Resolution resolution{1920, 1080};
  int callback_id = -1;
  bool initialised = false;
  std::mutex mutex;  // resolution, callback id, initialised
};

VirtualScreen::VirtualScreen() : VirtualScreen(vdsp::Timing{}) {}

VirtualScreen::VirtualScreen(vdsp::Timing timing) : impl_(std::make_unique<VirtualScreenImpl>(std::move(timing))) {}

VirtualScreen::~VirtualScreen() {
  bool initialised = false;
  int id = -1;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    initialised = impl_->initialised;
    id = impl_->callback_id;
  }
  if (initialised) impl_->controller.UnRegisterCallback(id);
}

int VirtualScreen::Init() {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (impl_->initialised) return kOk;
  impl_->initialised = true;
  const Resolution stored = impl_->resolution;
  lock.unlock();
  impl_->controller.StartRun();
  impl_->SetResolution(stored);
  VirtualScreenImpl* impl = impl_.get();
  const int id = impl_->controller.RegisterCallback([impl](bool enabled, unsigned display_id) {
    KVLOGI(kTag, "VdspManager RegisterCallback enable {} id {} {}", enabled, display_id, VIRTUAL_SCREEN_BUILD_TEXT);
    impl->screen_id = enabled ? display_id : 0;
  });
  lock.lock();
  impl_->callback_id = id;
  return kOk;
}

int VirtualScreen::SetResolution(Resolution resolution) { return impl_->SetResolution(resolution); }

int VirtualScreen::Open() {
  KVLOGI(kTag, "VirtualScreen Open");
  return impl_->Sync(true);
}

int VirtualScreen::Close() {
  KVLOGI(kTag, "VirtualScreen Close");
  return impl_->Sync(false);
}

uint64_t VirtualScreen::GetScreenId() { return impl_->screen_id; }

}  // namespace virtual_screen
