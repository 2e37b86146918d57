// The probes' record: each event goes to the log and, as one line, to the
// file PROBE_RECORD names (appended, so a restarted copy adds to it).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kvlog/log_fmt.h"

namespace probe {

inline void Record(const std::string& line) {
  KVLOGI("probe", "probe {}", line);
  const char* path = std::getenv("PROBE_RECORD");
  if (!path) return;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] ssize_t n = ::write(fd, text.data(), text.size());
  ::close(fd);
}

}  // namespace probe
