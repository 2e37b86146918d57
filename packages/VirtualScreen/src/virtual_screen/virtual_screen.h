// The virtual extended display as the screen share sees it: init, set the
// resolution, open, close, and the screen id of the open display.
// Results: 0 success, 7 resolution cannot change while open, 8 resolution not
// accepted, 10 opening or closing failed.
#pragma once

#include <cstdint>
#include <memory>

#include "virtual_screen/macos/monitor_utils/vdsp_controller.h"

namespace virtual_screen {

struct Resolution {
  int32_t width = 0;
  int32_t height = 0;
};

class VirtualScreen {
 public:
  class VirtualScreenImpl;

  VirtualScreen();
  explicit VirtualScreen(vdsp::Timing timing);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  int Init();
  int SetResolution(Resolution resolution);
  int Open();
  int Close();
  uint64_t GetScreenId();

 private:
  std::unique_ptr<VirtualScreenImpl> impl_;
};

}  // namespace virtual_screen
