#include "platform/video/display_stream_update.h"

namespace platform {

DisplayStreamUpdate* DisplayStreamUpdate::Create(std::vector<UpdateRect> dirty, std::vector<UpdateRect> moved,
                                                 double move_dx, double move_dy) {
  return new DisplayStreamUpdate(std::move(dirty), std::move(moved), move_dx, move_dy);
}

DisplayStreamUpdate* DisplayStreamUpdate::Retain() {
  refs_.fetch_add(1, std::memory_order_relaxed);
  return this;
}

void DisplayStreamUpdate::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace platform
