// Virtual displays as RandR 1.5 monitors that claim no output, one pixel per
// point, placed right of the monitors present; their information records and
// modes are kept here, in memory.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "kvlog/log_fmt.h"
#include "platform/display_configuration.h"
#include "platform/log_tag.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/virtual_monitors.h"

namespace platform {

namespace x11 {

namespace {
std::mutex g_records_mutex;
std::map<uint32_t, DisplayInformation>& Records() {
  static auto* records = new std::map<uint32_t, DisplayInformation>();
  return *records;
}
}  // namespace

void RegisterVirtualMonitor(uint32_t id, const DisplayInformation& information) {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  Records()[id] = information;
}

void UnregisterVirtualMonitor(uint32_t id) {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  Records().erase(id);
}

std::optional<DisplayInformation> VirtualMonitorInformation(uint32_t id) {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  auto it = Records().find(id);
  if (it == Records().end()) return std::nullopt;
  return it->second;
}

}  // namespace x11

namespace {


class X11DisplayConfiguration : public DisplayConfiguration {
 public:
  X11DisplayConfiguration(std::shared_ptr<DisplayList> list, ::Display* display)
      : DisplayConfiguration(std::move(list)), display_(display) {}
  ~X11DisplayConfiguration() override { x11::CloseDisplay(display_); }

  std::unique_ptr<VirtualDisplay> CreateVirtualDisplay(const VirtualDisplayDescriptor& descriptor) override;

  // Removes the monitor of a released display.
  void Release(uint32_t id) {
    if (id == 0) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A server that has gone took its monitors along.
      if (!x11::ConnectionLost(display_)) {
        x11::ErrorTrap trap(display_);
        XRRDeleteMonitor(display_, DefaultRootWindow(display_), Atom(id));
        if (trap.Sync() != 0) KVLOGW(kLogTag, "cannot delete the monitor of virtual display {}", id);
      }
    }
    x11::UnregisterVirtualMonitor(id);
    ForgetModes(id);
  }

  void Apply(uint32_t id, const VirtualDisplayDescriptor& descriptor, const VirtualDisplaySettings& settings) {
    if (id == 0) return;
    auto modes = ModesOfSettings(settings);
    DisplayMode current = InitialMode(modes, settings.hidpi, descriptor.max_pixels_wide, descriptor.max_pixels_high);
    SetModes(id, std::move(modes), current);
  }

 private:
  std::mutex mutex_;
  ::Display* display_;
  std::atomic<uint32_t> count_{0};
};

class X11VirtualDisplay : public VirtualDisplay {
 public:
  X11VirtualDisplay(std::weak_ptr<X11DisplayConfiguration> owner, uint32_t id, VirtualDisplayDescriptor descriptor)
      : owner_(std::move(owner)), id_(id), descriptor_(std::move(descriptor)) {}
  ~X11VirtualDisplay() override {
    if (auto owner = owner_.lock()) owner->Release(id_);
  }
  bool ApplySettings(const VirtualDisplaySettings& settings) override {
    auto owner = owner_.lock();
    if (!owner) return false;
    owner->Apply(id_, descriptor_, settings);
    return true;
  }

 private:
  std::weak_ptr<X11DisplayConfiguration> owner_;
  uint32_t id_;
  VirtualDisplayDescriptor descriptor_;
};

std::unique_ptr<VirtualDisplay> X11DisplayConfiguration::CreateVirtualDisplay(
    const VirtualDisplayDescriptor& descriptor) {
  auto self = std::static_pointer_cast<X11DisplayConfiguration>(shared_from_this());
  const std::string name = "KV-VIRTUAL-" + std::to_string(::getpid()) + "-" + std::to_string(++count_);
  uint32_t id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (x11::ConnectionLost(display_)) {
      KVLOGW(kLogTag, "no virtual display {}: the X server has gone", descriptor.name);
      return std::make_unique<X11VirtualDisplay>(self, 0, descriptor);
    }
    x11::ErrorTrap trap(display_);
    Window root = DefaultRootWindow(display_);
    int count = 0;
    int right = 0;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(display_, root, True, &count)) {
      for (int i = 0; i < count; ++i) right = std::max(right, monitors[i].x + monitors[i].width);
      XRRFreeMonitors(monitors);
    }
    XRRMonitorInfo info{};
    info.name = XInternAtom(display_, name.c_str(), False);
    info.primary = False;
    info.automatic = False;
    info.x = right;
    info.y = 0;
    info.width = int(descriptor.max_pixels_wide);
    info.height = int(descriptor.max_pixels_high);
    info.mwidth = int(std::lround(descriptor.width_mm));
    info.mheight = int(std::lround(descriptor.height_mm));
    info.noutput = 0;
    info.outputs = nullptr;
    DisplayInformation record;
    record.vendor_id = descriptor.vendor_id;
    record.product_names["en_US"] = descriptor.name;
    // Known before the monitor can be seen.
    x11::RegisterVirtualMonitor(uint32_t(info.name), record);
    XRRSetMonitor(display_, root, &info);
    if (trap.Sync() != 0 || info.name == None) {
      KVLOGW(kLogTag, "cannot add a monitor for virtual display {}", descriptor.name);
      x11::UnregisterVirtualMonitor(uint32_t(info.name));
    } else {
      id = uint32_t(info.name);
    }
  }
  if (id != 0) {
    DisplayMode only{descriptor.max_pixels_wide, descriptor.max_pixels_high, descriptor.max_pixels_wide,
                     descriptor.max_pixels_high, 60.0};
    SetModes(id, {only}, only);
  }
  return std::make_unique<X11VirtualDisplay>(self, id, descriptor);
}

}  // namespace

std::shared_ptr<DisplayConfiguration> MakeX11DisplayConfiguration(std::shared_ptr<DisplayList> list) {
  if (!list) return nullptr;
  x11::InstallErrorHandler();
  ::Display* display = x11::OpenDisplay(nullptr);
  if (!display) {
    KVLOGW(kLogTag, "no X server at DISPLAY, virtual displays unavailable");
    return nullptr;
  }
  if (!x11::HasRandrMonitors(display)) {
    KVLOGW(kLogTag, "X server lacks RandR 1.5 monitors, virtual displays unavailable");
    x11::CloseDisplay(display);
    return nullptr;
  }
  return std::make_shared<X11DisplayConfiguration>(std::move(list), display);
}

}  // namespace platform
