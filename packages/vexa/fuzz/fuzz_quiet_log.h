// Keeps fuzzers fast and their logs out of the user's directory, unless the
// environment asks otherwise. Call once, from the first input.
#pragma once

#include "kvlog/log.h"

inline bool QuietLog() {
  kvlog::v3::SetEnv("KVLOG_LEVEL", "off", false);
  kvlog::v3::SetEnv("KVLOG_SINKS", "console", false);
  return true;
}
