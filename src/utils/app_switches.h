// Process-wide switches of the program's start and end.
#pragma once

namespace utils {

// Makes the types that queued signals carry known to Qt's meta-type system.
void InitCppMeteType();
// Only logs the wish; no system setting changes.
void SetSystemAutoSleep(bool enable);
void SetExitFlag();

}  // namespace utils
