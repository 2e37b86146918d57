#include "remote_input/server/data/processor/origin_corrector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kvlog/log_fmt.h"
#include "remote_input/log_tag.h"

namespace vexa {
namespace ril {

namespace {


uint16_t MapAxis(uint16_t value, double content, double physical) {
  double v = (value / 65535.0 * content + (physical - content) * 0.5) / physical * 65535.0;
  if (!(v > 0)) return 0;  // also NaN
  v = std::trunc(v);
  return static_cast<uint16_t>(std::min(v, 65535.0));
}

}  // namespace

OriginCorrector::OriginCorrector(MonitorQueries queries) : queries_(std::move(queries)) { Update(); }

void OriginCorrector::Update() {
  resolution_ = monitor_index_ < 0 ? queries_.primary_resolution() : queries_.resolution(monitor_index_);
  KVLOGI(kLogTag, "desktop resloution:{}x{}, physical resolution:{}x{}", resolution_.desktop.first,
         resolution_.desktop.second, resolution_.physical.first, resolution_.physical.second);
}

TouchEvent OriginCorrector::Correct(const TouchEvent& event) const {
  const auto [dw, dh] = resolution_.desktop;
  const auto [pw, ph] = resolution_.physical;
  if (dw == pw && dh == ph) return event;
  // A zero size has no ratio to map by.
  if (dw == 0 || dh == 0 || pw == 0 || ph == 0) return event;
  const float rx = static_cast<float>(pw) / static_cast<float>(dw);
  const float ry = static_cast<float>(ph) / static_cast<float>(dh);
  const float s = std::min(rx, ry);
  double cw = pw;
  double ch = ph;
  if (std::fabs(double(rx) - double(ry)) < std::numeric_limits<double>::epsilon()) {
    // the physical resolution
  } else if (rx < ry) {
    ch = static_cast<double>(static_cast<int64_t>(s * dh));
  } else {
    cw = static_cast<double>(static_cast<int64_t>(s * dw));
  }
  TouchEvent out = event;
  out.x = MapAxis(event.x, cw, pw);
  out.y = MapAxis(event.y, ch, ph);
  return out;
}

}  // namespace ril
}  // namespace vexa
