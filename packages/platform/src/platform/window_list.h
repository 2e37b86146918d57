// The top-level windows of the desktop, front to back, and what can be asked
// of one window by its number. Back ends: "x11" (client windows of $DISPLAY)
// and "simulated" (windows held in memory, set by tests).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct WindowInfo {
  uint32_t number = 0;
  std::string title;       // bytes as the window gives them; may be empty
  std::string owner_name;  // owning program's name
  std::string bundle_id;   // owning program's identifier; may be empty
  uint32_t pid = 0;
  // Bounds in global coordinates.
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  // Tells apart windows that reuse a number (X11 reuses window ids once
  // their client has gone); 0 when the back end cannot tell.
  uint64_t instance = 0;
  // Opacity from 0 (transparent) to 1 (opaque).
  double alpha = 1.0;
};

// A picture in 32-bit ARGB words (0xAARRGGBB, straight alpha), rows top-down.
struct IconBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> argb;
};

class WindowList {
 public:
  virtual ~WindowList() = default;
  // Every window, shown or not, front to back, without desktop windows.
  virtual std::vector<WindowInfo> Windows() = 0;
  // The window's current description; nullopt when it has gone.
  virtual std::optional<WindowInfo> Describe(uint32_t number) = 0;
  // The window exists and is on screen (mapped and not minimised).
  virtual bool IsListed(uint32_t number) = 0;
  // A picture of the window can be taken now.
  virtual bool CanCaptureImage(uint32_t number) = 0;
  // The window's (its program's) icon, the largest one offered.
  virtual std::optional<IconBitmap> Icon(uint32_t number) = 0;
  // The window the window manager marks active (_NET_ACTIVE_WINDOW); nullopt when none.
  virtual std::optional<uint32_t> ActiveWindow() { return std::nullopt; }
  // The windows on screen, front to back, as one snapshot: no window changes
  // between the listing and the check of another.
  virtual std::vector<WindowInfo> OnScreenWindows() {
    std::vector<WindowInfo> out;
    for (auto& w : Windows()) {
      if (IsListed(w.number)) out.push_back(std::move(w));
    }
    return out;
  }

  // The process-wide back end, chosen on first use.
  static std::shared_ptr<WindowList> Get();
  // Replaces the process-wide back end (null: choose again); returns the old one.
  static std::shared_ptr<WindowList> Set(std::shared_ptr<WindowList> list);
};

class SimulatedWindowList : public WindowList {
 public:
  struct Window {
    WindowInfo info;
    bool listed = true;
    bool capturable = true;
    std::optional<IconBitmap> icon;
  };

  std::vector<WindowInfo> Windows() override;
  std::optional<WindowInfo> Describe(uint32_t number) override;
  bool IsListed(uint32_t number) override;
  bool CanCaptureImage(uint32_t number) override;
  std::optional<IconBitmap> Icon(uint32_t number) override;

  // Adds in front of the others, or replaces a window of the same number in place.
  void Put(const Window& window);
  void Remove(uint32_t number);
  std::optional<uint32_t> ActiveWindow() override;
  void SetActive(std::optional<uint32_t> number);

 private:
  std::mutex mutex_;
  std::vector<Window> windows_;  // front to back
  std::optional<uint32_t> active_;
};

// A program with windows: its process and identifier.
struct RunningApplication {
  uint32_t pid = 0;
  std::string bundle_id;
  // It owns the active window (set by RunningApplications only).
  bool active = false;
  // The executable's file name (set by RunningApplicationWithPid only).
  std::string executable_name;
};

// The program owning the active window; nullopt when no window is active.
std::optional<RunningApplication> ActiveApplication();
// The programs carrying this identifier, from the same application list the
// stream-capture layer reports (one entry per window owner).
std::vector<RunningApplication> RunningApplicationsWithBundleId(const std::string& bundle_id);
// Every program with a window, one entry per process and identifier in the
// window list's order, each with its active flag.
std::vector<RunningApplication> RunningApplications();
// The live process of that id with its executable's file name (the last part
// of /proc/<pid>/exe); nullopt when it has ended or the name cannot be read.
std::optional<RunningApplication> RunningApplicationWithPid(uint32_t pid);

// Null when no X server answers at $DISPLAY.
std::shared_ptr<WindowList> MakeX11WindowList();

}  // namespace platform
