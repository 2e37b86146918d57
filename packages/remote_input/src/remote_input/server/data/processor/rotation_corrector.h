// Turns positions back by the screen's rotation (quarter turns).
#pragma once

#include <cstdint>

#include "remote_input/common/data/input_event.h"
#include "remote_input/server/data/processor/screen.h"

namespace vexa {
namespace ril {

class RotationCorrector {
 public:
  explicit RotationCorrector(MonitorQueries queries = {});
  void UpdateRotate();
  MouseEvent Correct(const MouseEvent& event) const;
  TouchEvent Correct(const TouchEvent& event) const;
  int32_t rotation() const { return rotation_; }

 private:
  MonitorQueries queries_;
  int64_t monitor_index_ = -1;  // -1: the primary monitor
  int32_t rotation_ = 0;
};

}  // namespace ril
}  // namespace vexa
