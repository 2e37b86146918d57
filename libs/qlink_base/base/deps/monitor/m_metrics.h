// Hooks of the monitor that other parts of the library call.
#pragma once

#include <string>

namespace mo {

// Offered every line the library logger writes, line end included.
void setRemoteLog(unsigned short level, const std::string& line);

}  // namespace mo
