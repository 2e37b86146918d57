#include "vdsp_test_util.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/process_lookup.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace vdsptest {

LogMark::LogMark() : start_(testsupport::ReadOwnLog().size()) {}

std::vector<std::string> LogMark::Lines() const {
  auto all = testsupport::ReadOwnLog();
  if (all.size() <= start_) return {};
  return {all.begin() + long(start_), all.end()};
}

std::vector<std::string> LogMark::Grep(const std::string& text) const {
  std::vector<std::string> out;
  for (auto& line : Lines()) {
    if (line.find(text) != std::string::npos) out.push_back(line);
  }
  return out;
}

long LogMark::IndexOf(const std::string& text, long from) const {
  auto lines = Lines();
  for (long i = from; i < long(lines.size()); ++i) {
    if (lines[size_t(i)].find(text) != std::string::npos) return i;
  }
  return -1;
}

NamedChild::NamedChild(const char* name) {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::prctl(PR_SET_NAME, name);
    for (;;) ::pause();
  }
  // Ready once the name shows.
  testsupport::WaitFor([&] {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/comm", int(pid_));
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    char comm[32] = {};
    bool named = std::fgets(comm, sizeof comm, f) && std::string(comm) == std::string(name) + "\n";
    std::fclose(f);
    return named;
  });
}

NamedChild::~NamedChild() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

}  // namespace vdsptest
