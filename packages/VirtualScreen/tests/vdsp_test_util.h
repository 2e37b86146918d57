// Shared by the virtual-screen tests: log lines written since a mark, and a
// child process that carries a given name.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vdsptest {

// Lines of this process's log written after construction.
class LogMark {
 public:
  LogMark();
  std::vector<std::string> Lines() const;
  // Lines since the mark that contain the text.
  std::vector<std::string> Grep(const std::string& text) const;
  size_t Count(const std::string& text) const { return Grep(text).size(); }
  // Index of the first line since the mark holding the text, -1 when none.
  long IndexOf(const std::string& text, long from = 0) const;

 private:
  size_t start_;
};

// A child named so in /proc/<pid>/comm, ended (SIGKILL) and reaped by its pid.
class NamedChild {
 public:
  explicit NamedChild(const char* name);
  ~NamedChild();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

}  // namespace vdsptest
