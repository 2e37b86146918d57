// One touch sample from the dongle.
#pragma once

#include "platform/pointer_events.h"

struct DongleTouchEvent {
  platform::PointerPoint point;  // remote coordinates (8192 = full width/height)
  signed char state = 0;         // 0 lifted, 1 contact
  double date = 0;               // seconds on the adaptor's clock
};
