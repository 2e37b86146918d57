// The local store's statement fault.
#include <utility>

#include "im_hooks.h"

namespace ms {
namespace im {

void LocalStore::setFault(Fault fault) {
  nub::ScopLock<nub::Mutex> guard(lock_);
  fault_ = std::move(fault);
}

}  // namespace im
}  // namespace ms
