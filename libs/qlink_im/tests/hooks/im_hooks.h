// Test-only controls of the module, kept out of the module itself: the
// static test-hook library defines them. LocalStore::setFault is declared in
// its class and defined there too.
#pragma once

#include "im/src/im_local_db.h"

namespace ms {
namespace im {

// The time limit the module's blocking requests pass to the client core
// (REQUEST_TIMEOUT_MS until set).
void setRequestTimeoutMs(int ms);

}  // namespace im
}  // namespace ms
