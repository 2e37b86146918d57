// Reads this process's log file after kvlog::v3::Flush().
#pragma once

#include <string>
#include <vector>

#include "testsupport/env_guard.h"

namespace testsupport {

// Files in dir whose name ends with "-<pid>.log".
std::vector<std::string> FindLogFiles(const std::string& dir, int pid);

// Flushes the logger and returns the lines of this process's log file in
// dir (default: kvlog's log directory); empty when there is none.
std::vector<std::string> ReadOwnLog(const std::string& dir = "");

// Lines of the own log that contain the text.
std::vector<std::string> GrepOwnLog(const std::string& text, const std::string& dir = "");

std::vector<std::string> ReadLines(const std::string& path);

// For a scope, the variables that choose a program's log folder as on a
// desktop: XDG_STATE_HOME is state_home, KVLOG_FILE_DIR and log_dir are unset.
// This process's logger is built and its folder read first, so its own log
// stays where it was.
class DesktopLogFolder {
 public:
  explicit DesktopLogFolder(const std::string& state_home);

 private:
  struct Settled {
    Settled();
  } settled_;
  EnvGuard state_;
  EnvGuard file_dir_;
  EnvGuard log_dir_;
};

}  // namespace testsupport
