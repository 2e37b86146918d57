// The package's version text and the thread-naming call.
#pragma once

namespace ultrasound {

const char* GetVersion();
void SetCurrentThreadName(const char* name);

}  // namespace ultrasound
