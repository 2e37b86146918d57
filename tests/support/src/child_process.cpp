#include "testsupport/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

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
  pid_ = ::fork();
  if (pid_ == 0) {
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

ChildProcess::~ChildProcess() { Wait(); }

const ChildResult& ChildProcess::Wait() {
  if (waited_) return result_;
  waited_ = true;
  int status = 0;
  if (pid_ > 0) {
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result_.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  }
  ::close(out_fd_);
  ::close(err_fd_);
  result_.out = Slurp(out_path_);
  result_.err = Slurp(err_path_);
  if (pid_ < 0) result_.err += "fork failed\n";
  ::unlink(out_path_.c_str());
  ::unlink(err_path_.c_str());
  return result_;
}

ChildResult RunInChild(const std::map<std::string, std::optional<std::string>>& env,
                       const std::function<void()>& body) {
  ChildProcess child(env, body);
  return child.Wait();
}

}  // namespace testsupport
