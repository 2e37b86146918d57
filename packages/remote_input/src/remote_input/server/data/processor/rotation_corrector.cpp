#include "remote_input/server/data/processor/rotation_corrector.h"

#include "kvlog/log_fmt.h"
#include "remote_input/log_tag.h"

namespace vexa {
namespace ril {

namespace {


template <typename Event>
Event Rotate(Event e, int32_t rotation) {
  const uint16_t x = e.x;
  const uint16_t y = e.y;
  switch (rotation) {
    case 1:
      e.x = y;
      e.y = static_cast<uint16_t>(65535 - x);
      break;
    case 2:
      e.x = static_cast<uint16_t>(65535 - x);
      e.y = static_cast<uint16_t>(65535 - y);
      break;
    case 3:
      e.x = static_cast<uint16_t>(65535 - y);
      e.y = x;
      break;
    default:
      break;
  }
  return e;
}

}  // namespace

RotationCorrector::RotationCorrector(MonitorQueries queries) : queries_(std::move(queries)) { UpdateRotate(); }

void RotationCorrector::UpdateRotate() {
  const int32_t rotation = monitor_index_ == -1 ? queries_.primary_rotation() : queries_.rotation(monitor_index_);
  if (rotation != rotation_) {
    rotation_ = rotation;
    KVLOGI(kLogTag, "Screen {} rotate {} degree", monitor_index_, int64_t(rotation) * 90);
  }
}

MouseEvent RotationCorrector::Correct(const MouseEvent& event) const { return Rotate(event, rotation_); }
TouchEvent RotationCorrector::Correct(const TouchEvent& event) const { return Rotate(event, rotation_); }

}  // namespace ril
}  // namespace vexa
