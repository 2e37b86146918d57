#include "vexa/executor/timer.h"

namespace vexa {
namespace v1 {

bool Timer::Cancel() { return TestAndClear(); }

bool Timer::Expire() { return TestAndClear(); }

bool Timer::TestAndClear() {
  if (!flag_) return false;
  // The flag is shared between threads (task thread and monitor thread), so
  // the exchange must be atomic.
  if (!__atomic_exchange_n(flag_.get(), false, __ATOMIC_ACQ_REL)) return false;
  flag_.reset();  // may run the creator's release action
  return true;
}

}  // namespace v1
}  // namespace vexa
