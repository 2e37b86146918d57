// The displays of the computer: ids, names, global bounds in points, the
// pixels-per-point factor and an information record (vendor, product names),
// plus reconfiguration listeners. Back ends: "x11" (RandR monitors of
// $DISPLAY, one pixel per point, vendor from the EDID) and "simulated"
// (displays held in memory, set by tests).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the system knows of a display beside its geometry.
struct DisplayInformation {
  uint32_t vendor_id = 0;
  // Product name by locale ("en_US" -> "...").
  std::map<std::string, std::string> product_names;
};

// Reconfiguration flags handed to listeners.
constexpr uint32_t kDisplayAddFlag = 0x10;
constexpr uint32_t kDisplayRemoveFlag = 0x20;

struct DisplayInfo {
  uint32_t id = 0;  // never 0; 0 stands for "the main display" in callers
  std::string name;
  // Global bounds in points, origin at the top-left of the main display.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  double scale = 1.0;  // pixels per point
  std::optional<DisplayInformation> information;  // none: unknown
};

class DisplayList {
 public:
  // Display id and reconfiguration flags.
  using ReconfigurationListener = std::function<void(uint32_t display_id, uint32_t flags)>;
  // Runs a task later, in order; given to SetDeliveryQueue.
  using DeliveryQueue = std::function<void(std::function<void()> task)>;

  DisplayList();
  virtual ~DisplayList();
  // Active displays in the back end's order.
  virtual std::vector<DisplayInfo> Displays() = 0;
  // The main display's id, or 0 when there is no display.
  virtual uint32_t MainDisplayId() = 0;
  // The information record of an active display; none for an unknown id.
  std::optional<DisplayInformation> Information(uint32_t display_id);
  // The active display of that id, if any.
  std::optional<DisplayInfo> Find(uint32_t display_id);
  // The main display as Find(MainDisplayId()) gives it, except that the
  // information record may be left out; none when there is no display.
  // The x11 back end answers from what it read last, reading again only
  // after the server announced a change (no round trip otherwise).
  virtual std::optional<DisplayInfo> MainDisplay();

  // Listeners are called on the delivery queue (by default a thread of the
  // list's own), one change at a time. Returns a token for removal.
  uint64_t AddReconfigurationListener(ReconfigurationListener listener);
  // No call starts for the listener once this returns.
  void RemoveReconfigurationListener(uint64_t token);
  // Replaces the delivery queue; null returns to the own thread.
  void SetDeliveryQueue(DeliveryQueue queue);

  // The process-wide back end, chosen on first use.
  static std::shared_ptr<DisplayList> Get();
  // Replaces the process-wide back end (null: choose again); returns the old one.
  static std::shared_ptr<DisplayList> Set(std::shared_ptr<DisplayList> list);

 protected:
  // Back ends report each change here; it is queued for every listener.
  void NotifyReconfiguration(uint32_t display_id, uint32_t flags);
  // Called once, when the first listener is added.
  virtual void StartWatching() {}

 private:
  // Reports mode changes it makes.
  friend class DisplayConfiguration;

  struct Listeners;
  std::shared_ptr<Listeners> listeners_;
};

class SimulatedDisplayList : public DisplayList {
 public:
  std::vector<DisplayInfo> Displays() override;
  // The display set by SetMain when it is present, else the first.
  uint32_t MainDisplayId() override;

  // Add and Remove report kDisplayAddFlag and kDisplayRemoveFlag.
  void Add(const DisplayInfo& display);
  void Remove(uint32_t id);
  void SetMain(uint32_t id);
  // Reports a change of a present display (e.g. a foreign mode change).
  void Reconfigure(uint32_t id, uint32_t flags);

 private:
  std::mutex mutex_;
  std::vector<DisplayInfo> displays_;
  uint32_t main_ = 0;
};

// Null when no X server answers at $DISPLAY. Listeners hear of monitors
// added and removed from RandR notifications; the monitors are also read
// again every rescan, for changes the server does not announce.
std::shared_ptr<DisplayList> MakeX11DisplayList(std::chrono::milliseconds rescan = std::chrono::milliseconds(1000));

}  // namespace platform
