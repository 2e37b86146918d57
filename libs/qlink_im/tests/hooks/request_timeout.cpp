// The table of test settings the module reads, and its setter.
#include "im/src/im_sources.h"
#include "im_hooks.h"

namespace ms {
namespace im {

SourceTable testSourceTable;

void setRequestTimeoutMs(int ms) { testSourceTable.requestTimeoutMs.store(ms); }

}  // namespace im
}  // namespace ms
