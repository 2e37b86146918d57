// Folders for a built program run as a child of the test, and the children
// started in them: fresh home, runtime (0700), log, data, config, cache and
// temporary folders under one temporary directory; output of every child in
// out.txt; children still running at the end are ended by pid.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"

namespace testsupport {

class Sandbox {
 public:
  // Variables to set (a value) or to leave out (nullopt).
  using Env = std::map<std::string, std::optional<std::string>>;

  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // A folder (or file) of the sandbox: home, run, log, data, config, cache, tmp.
  std::string Path(const std::string& sub) const { return dir_.path() + "/" + sub; }

  // Starts the program with the sandbox's environment (Qt offscreen, trace
  // logging), changed by extra, and the arguments; its pid, 0 on failure.
  pid_t Start(const std::string& program, const Env& extra = {}, const std::vector<std::string>& args = {});

  // The exit status (128 + signal when killed); nullopt while it runs on.
  std::optional<int> Wait(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(30));

  // For a process that is not ours by spawn (a restarted copy, adopted as
  // this process is its subreaper).
  void Adopt(pid_t pid) { running_.insert(pid); }

  // The lines of the pid's log files in the log folder.
  std::vector<std::string> Log(pid_t pid) const;
  bool WaitLog(pid_t pid, const std::string& text) const;
  static bool Has(const std::vector<std::string>& lines, const std::string& text);

 private:
  TempDir dir_;
  std::set<pid_t> running_;
};

}  // namespace testsupport
