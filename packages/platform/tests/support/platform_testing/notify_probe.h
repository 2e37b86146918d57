// A child process that observes system-wide notifications (the
// platform_notify_probe program): started with the names to observe, it
// writes "ready" and then "got <name>" per delivery to a file this object
// reads. Ended by pid when the object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/wait.h"

extern char** environ;

namespace platform_testing {

class NotifyProbe {
 public:
  NotifyProbe(const std::string& program, const std::vector<std::string>& names, const std::string& out_path)
      : out_path_(out_path) {
    std::vector<std::string> args = {program};
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~NotifyProbe() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  NotifyProbe(const NotifyProbe&) = delete;
  NotifyProbe& operator=(const NotifyProbe&) = delete;

  pid_t pid() const { return pid_; }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(out_path_);
    std::string line;
    // A line still being written has no newline yet: left for the next read.
    while (std::getline(in, line)) {
      if (!in.eof()) lines.push_back(line);
    }
    return lines;
  }
  int Count(const std::string& line) const {
    const auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  bool WaitFor(const std::string& line) const {
    return testsupport::WaitFor([&] { return Count(line) > 0; });
  }

 private:
  std::string out_path_;
  pid_t pid_ = -1;
};

}  // namespace platform_testing
