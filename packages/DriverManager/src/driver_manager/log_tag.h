// The tag of the driver manager's log lines: the package name in double quotes.
#pragma once

namespace driver_manager {

inline constexpr char kLogTag[] = "\"drivermanager\"";

}  // namespace driver_manager
