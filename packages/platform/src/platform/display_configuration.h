// Virtual displays and display configuration, in place of the system's
// virtual-display classes and its display-mode and mirroring calls.
// A virtual display is made from a descriptor, takes settings (HiDPI, modes,
// rotation) and exists while its object lives; it joins the display list with
// an information record (vendor, "en_US" product name). Modes and mirroring
// are held in memory; setting a mode reports flag kDisplaySetModeFlag to the
// display list's listeners.
// Back ends: "x11" (each virtual display is also a RandR monitor of its pixel
// size, right of the other monitors) and "simulated" (on a
// SimulatedDisplayList, with knobs for tests).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_list.h"

namespace platform {

constexpr uint32_t kDisplaySetModeFlag = 0x8;

struct VirtualDisplayDescriptor {
  std::string name;
  uint32_t serial_num = 0;     // both serial properties of the descriptor
  uint32_t serial_number = 0;
  uint32_t vendor_id = 0;
  uint32_t product_id = 0;
  double width_mm = 0;
  double height_mm = 0;
  uint32_t max_pixels_wide = 0;
  uint32_t max_pixels_high = 0;
};

struct VirtualDisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  double refresh_rate = 0;
};

struct VirtualDisplaySettings {
  bool hidpi = false;
  std::vector<VirtualDisplayMode> modes;
  uint32_t rotation = 0;
};

// One mode of a display: size in points and in pixels.
struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t pixel_width = 0;
  uint32_t pixel_height = 0;
  double refresh_rate = 0;

  bool operator==(const DisplayMode& o) const {
    return width == o.width && height == o.height && pixel_width == o.pixel_width &&
           pixel_height == o.pixel_height && refresh_rate == o.refresh_rate;
  }
};

// Releasing the object removes the display.
class VirtualDisplay {
 public:
  virtual ~VirtualDisplay() = default;
  // False when the settings were not taken.
  virtual bool ApplySettings(const VirtualDisplaySettings& settings) = 0;
};

// Mirroring changes gathered before they are completed together.
struct DisplayConfigurationChange {
  std::map<uint32_t, uint32_t> mirrors;  // display -> display it mirrors (0: none)
};

class DisplayConfiguration : public std::enable_shared_from_this<DisplayConfiguration> {
 public:
  explicit DisplayConfiguration(std::shared_ptr<DisplayList> list);
  virtual ~DisplayConfiguration();

  // Null when the system has no virtual displays.
  virtual std::unique_ptr<VirtualDisplay> CreateVirtualDisplay(const VirtualDisplayDescriptor& descriptor) = 0;

  // Online displays in the list's order, at most max.
  std::vector<uint32_t> OnlineDisplays(size_t max);
  std::optional<DisplayMode> CurrentMode(uint32_t display);
  // Every mode, the duplicate low-resolution ones of HiDPI displays included.
  std::vector<DisplayMode> AllModes(uint32_t display);
  // 0 on success, then listeners hear kDisplaySetModeFlag; else an error.
  int32_t SetMode(uint32_t display, const DisplayMode& mode);

  DisplayConfigurationChange BeginConfiguration() { return {}; }
  void ConfigureMirror(DisplayConfigurationChange& change, uint32_t display, uint32_t mirror_of) {
    change.mirrors[display] = mirror_of;
  }
  // Applies the change; 0 on success. Permanence is recorded, nothing more.
  int32_t CompleteConfiguration(const DisplayConfigurationChange& change, bool permanently);
  // The display this one mirrors, 0 when none.
  uint32_t MirrorOf(uint32_t display);

  const std::shared_ptr<DisplayList>& list() const { return list_; }

  // The process-wide back end, chosen on first use (kind "DISPLAY_CONFIGURATION").
  static std::shared_ptr<DisplayConfiguration> Get();
  // Replaces it (null: choose again); returns the old one.
  static std::shared_ptr<DisplayConfiguration> Set(std::shared_ptr<DisplayConfiguration> configuration);

 protected:
  // Modes of a virtual display once it appeared; current is one of all.
  void SetModes(uint32_t display, std::vector<DisplayMode> all, DisplayMode current);
  void ForgetModes(uint32_t display);
  // Reports a change to the display list's listeners.
  void Notify(uint32_t display, uint32_t flags);
  virtual int32_t SetModeFailure() { return 0; }

 private:
  struct Modes {
    std::vector<DisplayMode> all;
    DisplayMode current;
  };
  std::shared_ptr<DisplayList> list_;
  std::mutex mutex_;
  std::map<uint32_t, Modes> modes_;  // virtual displays and displays whose mode was set
  std::map<uint32_t, uint32_t> mirrors_;
};

// The modes a display offers for its settings: each mode in points at one
// pixel per point and, with HiDPI, also at two.
std::vector<DisplayMode> ModesOfSettings(const VirtualDisplaySettings& settings);
// The mode a display comes up in: the largest one within the maximum pixels,
// at two pixels per point with HiDPI.
DisplayMode InitialMode(const std::vector<DisplayMode>& modes, bool hidpi, uint32_t max_wide, uint32_t max_high);

class SimulatedDisplayConfiguration : public DisplayConfiguration {
 public:
  explicit SimulatedDisplayConfiguration(std::shared_ptr<SimulatedDisplayList> list);

  std::unique_ptr<VirtualDisplay> CreateVirtualDisplay(const VirtualDisplayDescriptor& descriptor) override;

  // Knobs for tests.
  void SetClassesMissing(bool missing);       // CreateVirtualDisplay gives null
  void SetSettingsApplied(bool applied);      // ApplySettings fails when false
  void SetDisplaysAppear(bool appear);        // no display joins the list when false
  void SetModeFails(bool fails);              // SetMode gives an error
  // The mode displays made from now on come up in (none: InitialMode).
  void SetComeUpMode(std::optional<DisplayMode> mode);
  // The mode list displays made from now on offer instead of their settings'.
  void SetOfferedModes(std::optional<std::vector<DisplayMode>> modes);

  // Every descriptor given, in order, and the settings applied to the
  // display made from the descriptor of that index.
  std::vector<VirtualDisplayDescriptor> Descriptors();
  std::map<size_t, VirtualDisplaySettings> AppliedSettings();
  // Ids of the virtual displays that are present now.
  std::vector<uint32_t> VirtualDisplayIds();

 protected:
  int32_t SetModeFailure() override;

 private:
  class Display;
  void Release(uint32_t id);

  std::shared_ptr<SimulatedDisplayList> sim_;
  std::mutex knobs_;
  bool classes_missing_ = false;
  bool settings_applied_ = true;
  bool displays_appear_ = true;
  bool mode_fails_ = false;
  std::optional<DisplayMode> come_up_;
  std::optional<std::vector<DisplayMode>> offered_;
  std::vector<VirtualDisplayDescriptor> descriptors_;
  std::map<size_t, VirtualDisplaySettings> applied_;
  std::vector<uint32_t> present_;
  uint32_t next_id_ = 0x1000;
};

// Null when no X server with RandR 1.5 answers at $DISPLAY.
std::shared_ptr<DisplayConfiguration> MakeX11DisplayConfiguration(std::shared_ptr<DisplayList> list);

}  // namespace platform
