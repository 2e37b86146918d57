// Formatting front end of the logging calls: the message is formatted with
// fmt's "{}" placeholders, then handed to kvlog with the caller's base file
// name, line and function.
#pragma once

#include <fmt/format.h>

#include "kvlog/log.h"

#define KVLOG_WRITE(call, tag, ...) \
  ::kvlog::call(::kvlog::FileName(__FILE__), __LINE__, __func__, tag, ::fmt::format(__VA_ARGS__))

#define KVLOGT(tag, ...) KVLOG_WRITE(Logt, tag, __VA_ARGS__)
#define KVLOGD(tag, ...) KVLOG_WRITE(Logd, tag, __VA_ARGS__)
#define KVLOGI(tag, ...) KVLOG_WRITE(Logi, tag, __VA_ARGS__)
#define KVLOGW(tag, ...) KVLOG_WRITE(Logw, tag, __VA_ARGS__)
#define KVLOGE(tag, ...) KVLOG_WRITE(Loge, tag, __VA_ARGS__)
#define KVLOGC(tag, ...) KVLOG_WRITE(Logc, tag, __VA_ARGS__)

// A throttled statement outside a Throttler: info at most once per period,
// trace otherwise. The slot lives for the process and is never freed.
#define KVLOG_THROTTLE(period, tag, ...)                                                                   \
  do {                                                                                                     \
    static auto* kvlog_last_timestamp = new std::atomic<int64_t>(0);                                       \
    ::kvlog::Throttle(*kvlog_last_timestamp, std::chrono::duration_cast<std::chrono::milliseconds>(period), \
                      ::kvlog::FileName(__FILE__), __LINE__, __func__, tag, ::fmt::format(__VA_ARGS__));    \
  } while (0)

// A throttled statement inside a class deriving from kvlog::Throttler<N>.
#define KVLOG_THROTTLE_SLOT(slot, period, tag, ...)                                                    \
  this->template LogThrottle<slot>(period, ::kvlog::FileName(__FILE__), __LINE__, __func__, tag, \
                                   ::fmt::format(__VA_ARGS__))
