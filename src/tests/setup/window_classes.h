// The WM_CLASS classes of an X display's top-level windows that belong to a
// process (by _NET_WM_PID).
#pragma once

#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace setuptest {

std::set<std::string> WindowClassesOf(const std::string& display_name, pid_t pid);

// The picture sizes (width, height) in _NET_WM_ICON of each such window, by
// window; a window without the property has an empty list.
std::map<unsigned long, std::vector<std::pair<unsigned long, unsigned long>>> WindowIconSizesOf(
    const std::string& display_name, pid_t pid);

}  // namespace setuptest
