// Topics of the messaging client and the module tags of its log lines.
#pragma once

#include <string>

#include "base/deps/log/nub_log.h"

static const std::string QLINK_IM_MESSAGE = "im/data";
static const std::string QLINK_RTC_MESSAGE = "rtc/data";
static const std::string QLINK_PUSH_MESSAGE = "push/data";
static const std::string QLINK_ROUTE_MESSAGE = "route/data";
static const std::string QLINK_REMOTE_MESSAGE = "remote/data";
static const std::string QLINK_MONITOR_MESSAGE = "monitor/data";
