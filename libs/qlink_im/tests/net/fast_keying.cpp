// These cases reach the local store only through the module: their files are
// keyed with fewer rounds from the start (keying.h says why).
#include "../keying.h"

namespace {

const bool fast_keying = (imtest::UseFastKeying(), true);

}  // namespace
