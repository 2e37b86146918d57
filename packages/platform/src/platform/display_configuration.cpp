#include "platform/display_configuration.h"

#include <algorithm>
#include <cstdlib>

#include "platform/backend.h"

namespace platform {

namespace {

constexpr int32_t kConfigurationError = 1001;      // illegal argument
constexpr int32_t kModeNotAvailable = 1004;        // no such mode
std::mutex g_configuration_mutex;
std::shared_ptr<DisplayConfiguration> g_configuration;

std::shared_ptr<DisplayConfiguration> ChooseDisplayConfiguration() {
  std::vector<BackendBuilder<DisplayConfiguration>> builders{
      {"x11",
       [] {
         const char* d = std::getenv("DISPLAY");
         return d && *d ? 50 : 0;
       },
       []() -> std::shared_ptr<DisplayConfiguration> {
         // Monitors on the server would not join a display list held in memory.
         auto list = DisplayList::Get();
         if (std::dynamic_pointer_cast<SimulatedDisplayList>(list)) return nullptr;
         return MakeX11DisplayConfiguration(list);
       }},
      {"simulated", [] { return 1; },
       []() -> std::shared_ptr<DisplayConfiguration> {
         auto sim = std::dynamic_pointer_cast<SimulatedDisplayList>(DisplayList::Get());
         if (!sim) return nullptr;
         return std::make_shared<SimulatedDisplayConfiguration>(sim);
       }},
  };
  return ChooseBackend<DisplayConfiguration>("DISPLAY_CONFIGURATION", builders);
}

DisplayMode ModeOf(const DisplayInfo& d) {
  DisplayMode m;
  m.width = uint32_t(std::max(d.width, 0));
  m.height = uint32_t(std::max(d.height, 0));
  m.pixel_width = uint32_t(m.width * d.scale);
  m.pixel_height = uint32_t(m.height * d.scale);
  m.refresh_rate = 60.0;
  return m;
}

}  // namespace

std::vector<DisplayMode> ModesOfSettings(const VirtualDisplaySettings& settings) {
  std::vector<DisplayMode> out;
  for (const auto& m : settings.modes) {
    out.push_back({m.width, m.height, m.width, m.height, m.refresh_rate});
    if (settings.hidpi) out.push_back({m.width / 2, m.height / 2, m.width, m.height, m.refresh_rate});
  }
  return out;
}

DisplayMode InitialMode(const std::vector<DisplayMode>& modes, bool hidpi, uint32_t max_wide, uint32_t max_high) {
  const DisplayMode* best = nullptr;
  for (const auto& m : modes) {
    if (m.pixel_width > max_wide || m.pixel_height > max_high) continue;
    const bool scaled = m.pixel_width != m.width;
    if (scaled != hidpi) continue;
    if (!best || uint64_t(m.pixel_width) * m.pixel_height > uint64_t(best->pixel_width) * best->pixel_height) best = &m;
  }
  if (best) return *best;
  return modes.empty() ? DisplayMode{} : modes.front();
}

DisplayConfiguration::DisplayConfiguration(std::shared_ptr<DisplayList> list) : list_(std::move(list)) {}

DisplayConfiguration::~DisplayConfiguration() = default;

std::vector<uint32_t> DisplayConfiguration::OnlineDisplays(size_t max) {
  std::vector<uint32_t> ids;
  if (!list_) return ids;
  for (const auto& d : list_->Displays()) {
    if (ids.size() >= max) break;
    ids.push_back(d.id);
  }
  return ids;
}

std::optional<DisplayMode> DisplayConfiguration::CurrentMode(uint32_t display) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = modes_.find(display);
    if (it != modes_.end()) return it->second.current;
  }
  if (!list_) return std::nullopt;
  auto d = list_->Find(display);
  if (!d) return std::nullopt;
  return ModeOf(*d);
}

std::vector<DisplayMode> DisplayConfiguration::AllModes(uint32_t display) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = modes_.find(display);
    if (it != modes_.end()) return it->second.all;
  }
  if (!list_) return {};
  auto d = list_->Find(display);
  if (!d) return {};
  return {ModeOf(*d)};
}

int32_t DisplayConfiguration::SetMode(uint32_t display, const DisplayMode& mode) {
  if (int32_t failure = SetModeFailure()) return failure;
  auto all = AllModes(display);
  if (std::find(all.begin(), all.end(), mode) == all.end()) return kModeNotAvailable;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& entry = modes_[display];
    entry.all = all;
    entry.current = mode;
  }
  Notify(display, kDisplaySetModeFlag);
  return 0;
}

int32_t DisplayConfiguration::CompleteConfiguration(const DisplayConfigurationChange& change, bool) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [display, of] : change.mirrors) {
    if (display == of) return kConfigurationError;
  }
  for (const auto& [display, of] : change.mirrors) {
    if (of == 0) {
      mirrors_.erase(display);
    } else {
      mirrors_[display] = of;
    }
  }
  return 0;
}

uint32_t DisplayConfiguration::MirrorOf(uint32_t display) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = mirrors_.find(display);
  return it == mirrors_.end() ? 0 : it->second;
}

void DisplayConfiguration::SetModes(uint32_t display, std::vector<DisplayMode> all, DisplayMode current) {
  std::lock_guard<std::mutex> lock(mutex_);
  modes_[display] = Modes{std::move(all), current};
}

void DisplayConfiguration::ForgetModes(uint32_t display) {
  std::lock_guard<std::mutex> lock(mutex_);
  modes_.erase(display);
  mirrors_.erase(display);
}

void DisplayConfiguration::Notify(uint32_t display, uint32_t flags) {
  if (list_) list_->NotifyReconfiguration(display, flags);
}

std::shared_ptr<DisplayConfiguration> DisplayConfiguration::Get() {
  std::lock_guard<std::mutex> lock(g_configuration_mutex);
  if (!g_configuration) g_configuration = ChooseDisplayConfiguration();
  return g_configuration;
}

std::shared_ptr<DisplayConfiguration> DisplayConfiguration::Set(std::shared_ptr<DisplayConfiguration> configuration) {
  std::lock_guard<std::mutex> lock(g_configuration_mutex);
  std::swap(g_configuration, configuration);
  return configuration;
}

// --- simulated ---

class SimulatedDisplayConfiguration::Display : public VirtualDisplay {
 public:
  Display(std::weak_ptr<SimulatedDisplayConfiguration> owner, uint32_t id, size_t index,
          VirtualDisplayDescriptor descriptor)
      : owner_(std::move(owner)), id_(id), index_(index), descriptor_(std::move(descriptor)) {}
  ~Display() override {
    if (auto owner = owner_.lock()) owner->Release(id_);
  }

  bool ApplySettings(const VirtualDisplaySettings& settings) override {
    auto owner = owner_.lock();
    if (!owner) return false;
    std::vector<DisplayMode> modes;
    std::optional<DisplayMode> come_up;
    {
      std::lock_guard<std::mutex> lock(owner->knobs_);
      if (!owner->settings_applied_) return false;
      owner->applied_[index_] = settings;
      modes = owner->offered_ ? *owner->offered_ : ModesOfSettings(settings);
      come_up = owner->come_up_;
    }
    if (id_ == 0) return true;  // never appeared
    DisplayMode current =
        come_up ? *come_up
                : InitialMode(modes, settings.hidpi, descriptor_.max_pixels_wide, descriptor_.max_pixels_high);
    owner->SetModes(id_, std::move(modes), current);
    return true;
  }

 private:
  std::weak_ptr<SimulatedDisplayConfiguration> owner_;
  uint32_t id_;
  size_t index_;
  VirtualDisplayDescriptor descriptor_;
};

SimulatedDisplayConfiguration::SimulatedDisplayConfiguration(std::shared_ptr<SimulatedDisplayList> list)
    : DisplayConfiguration(list), sim_(std::move(list)) {}

std::unique_ptr<VirtualDisplay> SimulatedDisplayConfiguration::CreateVirtualDisplay(
    const VirtualDisplayDescriptor& descriptor) {
  uint32_t id = 0;
  size_t index = 0;
  DisplayInfo info;
  {
    std::lock_guard<std::mutex> lock(knobs_);
    if (classes_missing_) return nullptr;
    index = descriptors_.size();
    descriptors_.push_back(descriptor);
    if (displays_appear_) {
      auto present = sim_->Displays();
      auto taken = [&](uint32_t candidate) {
        return std::any_of(present.begin(), present.end(), [&](const DisplayInfo& d) { return d.id == candidate; });
      };
      while (next_id_ == 0 || taken(next_id_)) ++next_id_;
      id = next_id_++;
      int32_t right = 0;
      for (const auto& d : present) right = std::max(right, d.x + d.width);
      info.id = id;
      info.name = descriptor.name;
      info.x = right;
      info.width = int32_t(descriptor.max_pixels_wide);
      info.height = int32_t(descriptor.max_pixels_high);
      DisplayInformation record;
      record.vendor_id = descriptor.vendor_id;
      record.product_names["en_US"] = descriptor.name;
      info.information = record;
      present_.push_back(id);
    }
  }
  if (id != 0) {
    // Until settings arrive the display offers its maximum size only.
    DisplayMode only{descriptor.max_pixels_wide, descriptor.max_pixels_high, descriptor.max_pixels_wide,
                     descriptor.max_pixels_high, 60.0};
    SetModes(id, {only}, only);
    sim_->Add(info);
  }
  auto self = std::static_pointer_cast<SimulatedDisplayConfiguration>(shared_from_this());
  return std::make_unique<Display>(self, id, index, descriptor);
}

void SimulatedDisplayConfiguration::Release(uint32_t id) {
  if (id == 0) return;
  {
    std::lock_guard<std::mutex> lock(knobs_);
    present_.erase(std::remove(present_.begin(), present_.end(), id), present_.end());
  }
  ForgetModes(id);
  sim_->Remove(id);
}

void SimulatedDisplayConfiguration::SetClassesMissing(bool missing) {
  std::lock_guard<std::mutex> lock(knobs_);
  classes_missing_ = missing;
}

void SimulatedDisplayConfiguration::SetSettingsApplied(bool applied) {
  std::lock_guard<std::mutex> lock(knobs_);
  settings_applied_ = applied;
}

void SimulatedDisplayConfiguration::SetDisplaysAppear(bool appear) {
  std::lock_guard<std::mutex> lock(knobs_);
  displays_appear_ = appear;
}

void SimulatedDisplayConfiguration::SetModeFails(bool fails) {
  std::lock_guard<std::mutex> lock(knobs_);
  mode_fails_ = fails;
}

void SimulatedDisplayConfiguration::SetComeUpMode(std::optional<DisplayMode> mode) {
  std::lock_guard<std::mutex> lock(knobs_);
  come_up_ = mode;
}

void SimulatedDisplayConfiguration::SetOfferedModes(std::optional<std::vector<DisplayMode>> modes) {
  std::lock_guard<std::mutex> lock(knobs_);
  offered_ = std::move(modes);
}

std::vector<VirtualDisplayDescriptor> SimulatedDisplayConfiguration::Descriptors() {
  std::lock_guard<std::mutex> lock(knobs_);
  return descriptors_;
}

std::map<size_t, VirtualDisplaySettings> SimulatedDisplayConfiguration::AppliedSettings() {
  std::lock_guard<std::mutex> lock(knobs_);
  return applied_;
}

std::vector<uint32_t> SimulatedDisplayConfiguration::VirtualDisplayIds() {
  std::lock_guard<std::mutex> lock(knobs_);
  return present_;
}

int32_t SimulatedDisplayConfiguration::SetModeFailure() {
  std::lock_guard<std::mutex> lock(knobs_);
  return mode_fails_ ? kConfigurationError : 0;
}

}  // namespace platform
