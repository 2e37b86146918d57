// Folders of one whole-program case (home, XDG, runtime 0700, temporary and
// log folders) and the children started in them; children are ended by pid.
// Log helpers read the children's log files by pid. A Qt animation warning
// in a child's log fails the case when the sandbox goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testsupport/log_file.h"
#include "testsupport/program_folders.h"
#include "testsupport/qt_warnings.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace frametest {

using Env = std::map<std::string, std::optional<std::string>>;

class Sandbox {
 public:
  explicit Sandbox(const std::string& prefix = "program") : dir_(prefix) { testsupport::MakeProgramFolders(dir_.path()); }
  ~Sandbox() {
    for (pid_t pid : running_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    for (pid_t pid : started_) {
      for (const auto& line : Log(pid)) {
        if (testsupport::QtAnimationWarning(line)) ADD_FAILURE() << "in the log of " << pid << ": " << line;
      }
    }
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  std::string Path(const std::string& sub) const { return dir_.path() + "/" + sub; }

  // Spawns program with the arguments, the case's folders and the extra
  // environment (a null value removes a name); 0 when it cannot start.
  pid_t Start(const std::string& program, const Env& extra = {}, const std::vector<std::string>& args = {}) {
    std::map<std::string, std::string> env = testsupport::ProgramFolderEnvironment(dir_.path());
    env["KVLOG_LEVEL"] = "trace";
    env["QT_QPA_PLATFORM"] = "offscreen";
    for (const char* name : {"TSAN_OPTIONS", "ASAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* value = std::getenv(name)) env[name] = value;
    for (const auto& [name, value] : extra) {
      if (value) {
        env[name] = *value;
      } else {
        env.erase(name);
      }
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = Path("out.txt");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return 0;
    running_.insert(pid);
    started_.push_back(pid);
    return pid;
  }

  // The exit status (128 + signal when killed); nullopt while it runs on.
  std::optional<int> Wait(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    int status = 0;
    bool ended = testsupport::WaitFor(
        [&] {
          const pid_t r = ::waitpid(pid, &status, WNOHANG);
          return r == pid;
        },
        limit);
    if (!ended) return std::nullopt;
    running_.erase(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // For a process that is not ours by spawn (a restarted copy, adopted as
  // this process is its subreaper).
  void Adopt(pid_t pid) {
    running_.insert(pid);
    started_.push_back(pid);
  }

  std::vector<std::string> Log(pid_t pid) const {
    std::vector<std::string> lines;
    for (const auto& file : testsupport::FindLogFiles(Path("log"), int(pid))) {
      auto more = testsupport::ReadLines(file);
      lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
  }

  bool WaitLog(pid_t pid, const std::string& text,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    return testsupport::WaitFor([&] { return Has(Log(pid), text); }, limit);
  }

  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  testsupport::TempDir dir_;
  std::set<pid_t> running_;
  std::vector<pid_t> started_;
};

// Index of the first line at or after `from` holding the text; -1 when none.
inline int FindFrom(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (int i = std::max(from, 0); i < int(lines.size()); ++i) {
    if (lines[size_t(i)].find(text) != std::string::npos) return i;
  }
  return -1;
}

// Each text found after the one before it.
inline void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts) {
  int at = -1;
  for (const auto& text : texts) {
    const int found = FindFrom(lines, text, at + 1);
    EXPECT_GE(found, 0) << "missing after line " << at << ": " << text;
    if (found >= 0) at = found;
  }
}

}  // namespace frametest
