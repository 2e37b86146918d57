// The tag of the application core's log lines: the program's name in double
// quotes.
#pragma once

namespace utils {

inline constexpr char kLogTag[] = "\"CorvaneClient\"";

}  // namespace utils
