// The file of a display's current colour (ICC) profile, in place of
// ColorSync's device profiles. Back ends: "x11" (the root window's
// _ICC_PROFILE bytes, kept in an owner-only file in the user's cache folder)
// and "simulated" (paths set by tests).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class ColorProfiles {
 public:
  virtual ~ColorProfiles() = default;
  // The path of the display's current profile; "" when it has none.
  virtual std::string CurrentProfilePath(uint32_t display_id) = 0;

  // The process-wide back end, chosen on first use (kind "COLOR_PROFILES").
  static std::shared_ptr<ColorProfiles> Get();
  // Replaces it (null: choose again); returns the old one.
  static std::shared_ptr<ColorProfiles> Set(std::shared_ptr<ColorProfiles> profiles);
};

class SimulatedColorProfiles : public ColorProfiles {
 public:
  std::string CurrentProfilePath(uint32_t display_id) override;
  // "" removes the display's profile.
  void SetPath(uint32_t display_id, const std::string& path);

 private:
  std::mutex mutex_;
  std::map<uint32_t, std::string> paths_;
};

// Null when no X server answers at $DISPLAY. Every display answers with the
// root window's profile.
std::shared_ptr<ColorProfiles> MakeX11ColorProfiles();

}  // namespace platform
