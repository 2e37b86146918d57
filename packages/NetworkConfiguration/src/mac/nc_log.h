// Log lines of the network-configuration package, under its tag, with the
// calling function's name or an explicit one.
#pragma once

#include "kvlog/log_fmt.h"

#define NC_TAG "NetworkConfiguration"

#define NC_LOG_AS(call, function, ...) \
  ::kvlog::call(::kvlog::FileName(__FILE__), __LINE__, function, NC_TAG, ::fmt::format(__VA_ARGS__))
