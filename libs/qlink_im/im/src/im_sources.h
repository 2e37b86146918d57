// Settings that a test program puts in place of the module's own. The module
// reads them from one table that only the static test-hook library defines;
// the module holds a weak reference to it, null in every other program, so
// nothing of this is in its exported interface.
#pragma once

#include <atomic>

#include "qlink_im/im_common.h"

namespace ms {
namespace im {

struct SourceTable {
  std::atomic<int> requestTimeoutMs{REQUEST_TIMEOUT_MS};
};

extern SourceTable testSourceTable __attribute__((weak));

// The test program's table, else null (internal linkage: never exported).
static inline SourceTable* testSources() { return &testSourceTable; }

}  // namespace im
}  // namespace ms
