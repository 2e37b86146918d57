// Maps a touch position on the shared desktop image onto the whole physical
// panel, where the image is shown centred with its aspect ratio kept.
#pragma once

#include <cstdint>

#include "remote_input/common/data/input_event.h"
#include "remote_input/server/data/processor/screen.h"

namespace vexa {
namespace ril {

class OriginCorrector {
 public:
  explicit OriginCorrector(MonitorQueries queries = {});
  void Update();
  TouchEvent Correct(const TouchEvent& event) const;

 private:
  MonitorQueries queries_;
  int64_t monitor_index_ = -1;  // negative: the primary monitor
  MonitorResolution resolution_;
};

}  // namespace ril
}  // namespace vexa
