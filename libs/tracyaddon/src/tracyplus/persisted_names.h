// How many names tracyplus::PersistName has been asked to keep (for tests).
#pragma once

#include <cstdint>

#include "tracyplus/tracy_addon.h"

namespace tracyplus {

TRACYPLUS_API uint32_t PersistedNameCount();

}  // namespace tracyplus
