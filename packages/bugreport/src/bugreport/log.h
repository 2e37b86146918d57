// Log lines of the bug-report package, all under one tag.
#pragma once

#include <fmt/format.h>
#include <kvlog/log.h>

#define BR_TAG "bugreport"
#define BR_LOGI(...) kvlog::Logi(kvlog::FileName(__FILE__), __LINE__, __func__, BR_TAG, fmt::format(__VA_ARGS__))
#define BR_LOGW(...) kvlog::Logw(kvlog::FileName(__FILE__), __LINE__, __func__, BR_TAG, fmt::format(__VA_ARGS__))
#define BR_LOGE(...) kvlog::Loge(kvlog::FileName(__FILE__), __LINE__, __func__, BR_TAG, fmt::format(__VA_ARGS__))
