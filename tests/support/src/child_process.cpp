#include "testsupport/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

#include <gtest/gtest.h>

#include "testsupport/peer_tls.h"

namespace testsupport {

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The running test's recorded results; a child counts only those it added,
// not a failure its parent had before the fork.
int OwnPartCount() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? info->result()->total_part_count() : 0;
}

bool FailedSince(int first) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return ::testing::Test::HasFailure();
  const auto* result = info->result();
  for (int i = first; i < result->total_part_count(); ++i)
    if (result->GetTestPartResult(i).failed()) return true;
  return false;
}

// A child ends when this process does, however it ends (a crash, a
// SIGKILL), by its death signal (SIGKILL). The kernel sends it when the
// thread that forked the child ends, so only a child of the process's main
// thread gets one; the fork server ends those of other threads with the
// case's process group.
bool ForkingFromMainThread() { return ::gettid() == ::getpid(); }

// In the child, first (async-signal-safe): false when the parent has already
// ended.
bool EndsWithParent(bool death_signal, pid_t parent) {
  return !death_signal || (::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent);
}

}  // namespace

ChildProcess::ChildProcess(const std::map<std::string, std::optional<std::string>>& env,
                           const std::function<void()>& body) {
  char out_tmpl[] = "/tmp/kvtest-out-XXXXXX";
  char err_tmpl[] = "/tmp/kvtest-err-XXXXXX";
  out_fd_ = ::mkstemp(out_tmpl);
  err_fd_ = ::mkstemp(err_tmpl);
  out_path_ = out_tmpl;
  err_path_ = err_tmpl;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t parent = ::getpid();
  const bool death_signal = ForkingFromMainThread();
  pid_ = ::fork();
  if (pid_ == 0) {
    if (!EndsWithParent(death_signal, parent)) ::_exit(127);
    ::dup2(out_fd_, STDOUT_FILENO);
    ::dup2(err_fd_, STDERR_FILENO);
    for (const auto& [name, value] : env) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    int code = 0;
    const int parts_before = OwnPartCount();
    try {
      body();
      if (FailedSince(parts_before)) code = 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child threw: %s\n", e.what());
      code = 1;
    } catch (...) {
      code = 1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
  }
}

ChildProcess::~ChildProcess() {
  if (spawned_) {
    Stop();
  } else {
    Wait();
  }
}

std::unique_ptr<ChildProcess> ChildProcess::Spawn(const std::vector<std::string>& argv,
                                                  const std::string& stdin_text) {
  std::unique_ptr<ChildProcess> child(new ChildProcess());
  child->spawned_ = true;
  char out_tmpl[] = "/tmp/kvtest-out-XXXXXX";
  char err_tmpl[] = "/tmp/kvtest-err-XXXXXX";
  char in_tmpl[] = "/tmp/kvtest-in-XXXXXX";
  // Close-on-exec: only the duplicates on 0, 1 and 2 reach the program.
  child->out_fd_ = ::mkostemp(out_tmpl, O_CLOEXEC);
  child->err_fd_ = ::mkostemp(err_tmpl, O_CLOEXEC);
  const int in_fd = ::mkostemp(in_tmpl, O_CLOEXEC);
  if (child->out_fd_ >= 0) child->out_path_ = out_tmpl;
  if (child->err_fd_ >= 0) child->err_path_ = err_tmpl;
  if (in_fd >= 0) ::unlink(in_tmpl);
  std::string failure;
  if (child->out_fd_ < 0 || child->err_fd_ < 0 || in_fd < 0) failure = "temporary files: " + std::string(std::strerror(errno));
  if (failure.empty() && argv.empty()) failure = "empty argument vector";
  size_t written = 0;
  while (failure.empty() && written < stdin_text.size()) {
    const ssize_t n = ::write(in_fd, stdin_text.data() + written, stdin_text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failure = "writing standard input: " + std::string(std::strerror(errno));
    else written += static_cast<size_t>(n);
  }
  if (failure.empty() && ::lseek(in_fd, 0, SEEK_SET) < 0) failure = "rewinding standard input";
  if (failure.empty()) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    // An outside TLS peer runs under the peers' own configuration.
    std::vector<std::string> peer_env;
    std::vector<char*> peer_envp;
    if (IsTlsPeerProgram(argv[0])) {
      peer_env = PeerEnvironment();
      peer_envp = EnvironmentPointers(peer_env);
    }
    char** envp = peer_envp.empty() ? environ : peer_envp.data();
    // The death signal is set before the program starts.
    const pid_t parent = ::getpid();
    const bool death_signal = ForkingFromMainThread();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
      failure = "cannot start " + argv[0] + ": " + std::strerror(errno);
    } else {
      const int out_fd = child->out_fd_;
      const int err_fd = child->err_fd_;
      const pid_t pid = ::fork();
      if (pid == 0) {
        // Only async-signal-safe calls from here on.
        if (!EndsWithParent(death_signal, parent)) ::_exit(127);
        const int from[] = {in_fd, out_fd, err_fd};
        for (int to = 0; to < 3; ++to) {
          const int ok = from[to] == to ? ::fcntl(to, F_SETFD, 0) : ::dup2(from[to], to);
          if (ok < 0) {
            const int e = errno;
            [[maybe_unused]] ssize_t n = ::write(report[1], &e, sizeof e);
            ::_exit(127);
          }
        }
        ::execvpe(args[0], args.data(), envp);
        const int e = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &e, sizeof e);
        ::_exit(127);
      }
      ::close(report[1]);
      if (pid < 0) {
        failure = "cannot start " + argv[0] + ": " + std::strerror(errno);
      } else {
        // The report's end closes when the program starts; an error number
        // comes when it cannot.
        int error = 0;
        ssize_t n;
        while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        if (n == static_cast<ssize_t>(sizeof error)) {
          int status = 0;
          while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
          }
          failure = "cannot start " + argv[0] + ": " + std::strerror(error);
        } else {
          child->pid_ = pid;
        }
      }
      ::close(report[0]);
    }
  }
  if (in_fd >= 0) ::close(in_fd);
  if (!failure.empty()) {
    child->result_.exit_code = 127;
    child->result_.err = failure + "\n";
  }
  return child;
}

void ChildProcess::Collect(int status) {
  reaped_ = true;
  status_ = status;
}

bool ChildProcess::Ended() {
  if (pid_ <= 0 || reaped_) return true;
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r == pid_) {
    Collect(status);
    return true;
  }
  return r < 0;
}

bool ChildProcess::WaitForPort(uint16_t port, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!Ended()) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (connected) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

const ChildResult& ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (!waited_ && !Ended()) {
    ::kill(pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + grace;
    while (!Ended()) {
      if (std::chrono::steady_clock::now() >= end) {
        ::kill(pid_, SIGKILL);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return Wait();
}

const ChildResult& ChildProcess::Wait() {
  if (waited_) return result_;
  waited_ = true;
  if (pid_ > 0 && !reaped_) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    Collect(status);
  }
  if (pid_ > 0) {
    if (WIFEXITED(status_)) result_.exit_code = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) result_.signal = WTERMSIG(status_);
  }
  if (out_fd_ >= 0) ::close(out_fd_);
  if (err_fd_ >= 0) ::close(err_fd_);
  std::string failure = result_.err;
  result_.out = out_path_.empty() ? std::string() : Slurp(out_path_);
  result_.err = err_path_.empty() ? std::string() : Slurp(err_path_);
  result_.err += failure;
  if (pid_ < 0 && !spawned_) result_.err += "fork failed\n";
  if (!out_path_.empty()) ::unlink(out_path_.c_str());
  if (!err_path_.empty()) ::unlink(err_path_.c_str());
  return result_;
}

ChildResult RunInChild(const std::map<std::string, std::optional<std::string>>& env,
                       const std::function<void()>& body) {
  ChildProcess child(env, body);
  return child.Wait();
}

}  // namespace testsupport
