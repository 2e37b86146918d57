// The shared screen's size, and the monitor queries the correctors read
// (zeros on this platform, as on the Mac).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

namespace vexa {
namespace ril {

class Screen {
 public:
  static Screen& GetInstance();
  void UpdateSize(std::pair<uint16_t, uint16_t> size);
  std::pair<uint16_t, uint16_t> GetSize();

 private:
  Screen() = default;
  std::pair<uint16_t, uint16_t> size_{0, 0};
  std::mutex mutex_;
};

// Desktop resolution, then physical resolution (width, height each).
struct MonitorResolution {
  std::pair<uint32_t, uint32_t> desktop{0, 0};
  std::pair<uint32_t, uint32_t> physical{0, 0};
};

MonitorResolution GetMonitorResolution(int64_t monitor);
MonitorResolution GetPrimaryMonitorResolution();
// Quarter turns.
int32_t GetScreenRotation(int64_t monitor);
int32_t GetPrimaryScreenRotation();

// The queries the correctors use; the defaults are the functions above.
struct MonitorQueries {
  std::function<MonitorResolution(int64_t)> resolution = GetMonitorResolution;
  std::function<MonitorResolution()> primary_resolution = GetPrimaryMonitorResolution;
  std::function<int32_t(int64_t)> rotation = GetScreenRotation;
  std::function<int32_t()> primary_rotation = GetPrimaryScreenRotation;
};

}  // namespace ril
}  // namespace vexa
