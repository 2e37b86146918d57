#include "remote_input/server/data/processor/screen.h"

namespace vexa {
namespace ril {

Screen& Screen::GetInstance() {
  static Screen screen;
  return screen;
}

void Screen::UpdateSize(std::pair<uint16_t, uint16_t> size) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_ = size;
}

std::pair<uint16_t, uint16_t> Screen::GetSize() {
  std::lock_guard<std::mutex> lock(mutex_);
  return size_;
}

MonitorResolution GetMonitorResolution(int64_t) { return {}; }
MonitorResolution GetPrimaryMonitorResolution() { return {}; }
int32_t GetScreenRotation(int64_t) { return 0; }
int32_t GetPrimaryScreenRotation() { return 0; }

}  // namespace ril
}  // namespace vexa
