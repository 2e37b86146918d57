// The library's log levels and the type of a log callback.
#pragma once

namespace nub {

enum LogLevel { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARN = 2, LOG_ERROR = 3, LOG_FATAL = 4 };

// file, line, function, level, bare text
typedef void (*LogCallback)(const char* file, int line, const char* function, int level, const char* text);

}  // namespace nub
