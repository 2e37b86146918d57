// Runs a test body in a forked child with its own environment. The logger is
// built once per process from the environment, so each configuration case
// needs a fresh process; the parent must not have built it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace testsupport {

struct ChildResult {
  int exit_code = -1;     // exit status, or -1 when killed
  int signal = 0;         // terminating signal, or 0
  std::string out;        // captured standard output
  std::string err;        // captured standard error
  bool Ok() const { return signal == 0 && exit_code == 0; }
};

// Variables mapped to nullopt are removed in the child. The body fails the
// child (exit code 1) through a GoogleTest failure or an exception.
ChildResult RunInChild(const std::map<std::string, std::optional<std::string>>& env,
                       const std::function<void()>& body);

// RunInChild in two steps: the constructor forks the child and returns while
// it runs, Wait() collects it. A parent that starts threads of its own does so
// after the fork: a thread sanitizer's child of a multi-threaded parent cannot
// start threads.
class ChildProcess {
 public:
  ChildProcess(const std::map<std::string, std::optional<std::string>>& env, const std::function<void()>& body);
  // Waits for the child unless Wait() did.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the child to end; later calls give the same result.
  const ChildResult& Wait();

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_path_;
  std::string err_path_;
  bool waited_ = false;
  ChildResult result_;
};

}  // namespace testsupport
