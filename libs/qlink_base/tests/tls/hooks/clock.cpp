// time() for the test process: the system clock, or a test's clock. Linked
// into the executable, it comes before the C library's in symbol lookup.
#include <time.h>

#include <atomic>

#include "test_hooks.h"

namespace {
std::atomic<dv_clock_fn> g_clock{nullptr};
}  // namespace

extern "C" {

void dv_set_verify_clock(dv_clock_fn clock) { g_clock.store(clock, std::memory_order_release); }

time_t time(time_t* out) noexcept {
  const dv_clock_fn clock = g_clock.load(std::memory_order_acquire);
  time_t now;
  if (clock) {
    now = static_cast<time_t>(clock());
  } else {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    now = ts.tv_sec;
  }
  if (out) *out = now;
  return now;
}

}  // extern "C"
