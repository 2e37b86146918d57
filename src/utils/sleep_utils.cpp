#include "utils/sleep_utils.h"

#include "orrin/utils/os/unix/os.h"

void MySleep(unsigned ms) { kvs::utils::MySleep(ms); }

void SafeSleep(unsigned total_ms, unsigned step_ms, const std::function<bool()>& stop) {
  const unsigned step = step_ms == 0 ? 10 : step_ms;
  if (step < total_ms) {
    for (unsigned long long elapsed = 0; elapsed < total_ms; elapsed += step) {
      if (stop && stop()) return;
      MySleep(step);
    }
  } else if (total_ms > 0) {
    MySleep(total_ms);
  }
}
