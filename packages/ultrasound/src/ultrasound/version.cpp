#include "ultrasound/version.h"

#include "kvlog/log.h"

namespace ultrasound {

const char* GetVersion() { return "R.1.1.7-6803cc"; }

void SetCurrentThreadName(const char* name) { kvlog::v3::SetCurrentThreadName(name); }

}  // namespace ultrasound
