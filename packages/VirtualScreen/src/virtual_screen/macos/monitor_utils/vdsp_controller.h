// The virtual extended display underneath the facade: creates and removes
// the display, follows the system's display reconfigurations, puts a new
// display into the wanted mode and reports state changes to callbacks.
// Display work runs on the main queue; other threads post there and wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vdsp {

// How long SyncVdspEnable waits for the display change, and in which steps.
struct Timing {
  std::chrono::milliseconds max_check{std::chrono::seconds(3)};
  std::chrono::milliseconds check_interval{200};
  // How a thread other than the main one waits one step (default: sleeps).
  std::function<void(std::chrono::milliseconds)> sleep;
};

class VdspController {
 public:
  class VdspControllerImpl;
  using Callback = std::function<void(bool enabled, unsigned display_id)>;

  VdspController();
  explicit VdspController(Timing timing);
  ~VdspController();
  VdspController(const VdspController&) = delete;
  VdspController& operator=(const VdspController&) = delete;

  // True when this call started the controller.
  bool StartRun();
  bool SetVirtualDisplayResolution(int width, int height);
  // Ids are the smallest not in use.
  int RegisterCallback(Callback fn);
  void UnRegisterCallback(int id);
  bool SyncVdspEnable(bool enable, unsigned long& displayId);

 private:
  std::unique_ptr<VdspControllerImpl> impl_;
};

// Whether the display is a virtual extended display of ours.
bool IsExtendDisplay(unsigned displayId);
// The active virtual extended displays, in the system's order; every id
// examined is written to standard output.
std::vector<unsigned> GetExtendDisplayIds();
// The display reconfiguration callback; userInfo is the controller's
// implementation.
void DisplayReconfigurationCallBack(unsigned displayId, unsigned flags, void* userInfo);
// The first process of that name, 0 when none.
int pgrep(const char* name);

}  // namespace vdsp
