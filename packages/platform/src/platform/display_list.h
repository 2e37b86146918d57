// The displays of the computer: ids, names, global bounds in points and the
// pixels-per-point factor. Back ends: "x11" (RandR monitors of $DISPLAY, one
// pixel per point) and "simulated" (displays held in memory, set by tests).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct DisplayInfo {
  uint32_t id = 0;  // never 0; 0 stands for "the main display" in callers
  std::string name;
  // Global bounds in points, origin at the top-left of the main display.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  double scale = 1.0;  // pixels per point
};

class DisplayList {
 public:
  virtual ~DisplayList() = default;
  // Active displays in the back end's order.
  virtual std::vector<DisplayInfo> Displays() = 0;
  // The main display's id, or 0 when there is no display.
  virtual uint32_t MainDisplayId() = 0;

  // The process-wide back end, chosen on first use.
  static std::shared_ptr<DisplayList> Get();
  // Replaces the process-wide back end (null: choose again); returns the old one.
  static std::shared_ptr<DisplayList> Set(std::shared_ptr<DisplayList> list);
};

class SimulatedDisplayList : public DisplayList {
 public:
  std::vector<DisplayInfo> Displays() override;
  // The display set by SetMain when it is present, else the first.
  uint32_t MainDisplayId() override;

  void Add(const DisplayInfo& display);
  void Remove(uint32_t id);
  void SetMain(uint32_t id);

 private:
  std::mutex mutex_;
  std::vector<DisplayInfo> displays_;
  uint32_t main_ = 0;
};

// Null when no X server answers at $DISPLAY.
std::shared_ptr<DisplayList> MakeX11DisplayList();

}  // namespace platform
