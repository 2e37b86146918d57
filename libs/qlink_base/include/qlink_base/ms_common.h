// Topics of the messaging client and the entry points' argument error.
#pragma once

#include <string>

static const std::string QLINK_IM_MESSAGE = "im/data";
static const std::string QLINK_RTC_MESSAGE = "rtc/data";
static const std::string QLINK_PUSH_MESSAGE = "push/data";
static const std::string QLINK_ROUTE_MESSAGE = "route/data";
static const std::string QLINK_REMOTE_MESSAGE = "remote/data";
static const std::string QLINK_MONITOR_MESSAGE = "monitor/data";

namespace ms {
// What an entry point returns for a null pointer it needs ("argument
// unfair or wrong."); the call does nothing else.
constexpr int ERR_ARGUMENT = -17;
}  // namespace ms
