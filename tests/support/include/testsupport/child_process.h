// Runs a test body in a forked child with its own environment. The logger is
// built once per process from the environment, so each configuration case
// needs a fresh process; the parent must not have built it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
//
// Spawn() starts a program instead: no shell, the search path, the test's
// environment, stdin_text as its standard input, its output captured. An
// outside TLS peer (openssl, socat) gets the peers' own TLS configuration
// in that environment (testsupport/peer_tls.h). A child started from the
// main thread, a forked body or a program, ends with this process however it
// ends (its death signal, SIGKILL); the fork server ends what a crashed case
// leaves of its process group.
class ChildProcess {
 public:
  ChildProcess(const std::map<std::string, std::optional<std::string>>& env, const std::function<void()>& body);
  // Waits for a forked body unless Wait() did; stops a spawned program that
  // still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // A program that cannot be started gives a result with exit code 127 and
  // the reason in err.
  static std::unique_ptr<ChildProcess> Spawn(const std::vector<std::string>& argv,
                                             const std::string& stdin_text = "");

  // Waits for the child to end; later calls give the same result.
  const ChildResult& Wait();

  // True once a loopback TCP connection to port succeeds; false when the
  // program ended first or the limit passed.
  bool WaitForPort(uint16_t port, std::chrono::milliseconds limit = std::chrono::seconds(30));

  // SIGTERM to the child, SIGKILL when it is still there after grace; then
  // collects it. Does nothing once the child was collected.
  const ChildResult& Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

  pid_t pid() const { return pid_; }

 private:
  ChildProcess() = default;
  // Non-blocking look: true when the child has ended (and is collected).
  bool Ended();
  void Collect(int status);

  pid_t pid_ = -1;
  bool spawned_ = false;
  bool reaped_ = false;
  int status_ = 0;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_path_;
  std::string err_path_;
  bool waited_ = false;
  ChildResult result_;
};

}  // namespace testsupport
