// The WM_CLASS classes of an X display's top-level windows that belong to a
// process (by _NET_WM_PID).
#pragma once

#include <sys/types.h>

#include <set>
#include <string>

namespace setuptest {

std::set<std::string> WindowClassesOf(const std::string& display_name, pid_t pid);

}  // namespace setuptest
