// Running processes by name, read from /proc.
#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// The first pid whose /proc/<pid>/comm equals the name, 0 when none.
pid_t FindProcessByName(const std::string& name);

}  // namespace platform
