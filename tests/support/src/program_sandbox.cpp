#include "testsupport/program_sandbox.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace testsupport {

Sandbox::Sandbox() : dir_("program") {
  for (const char* sub : {"home", "run", "log", "data", "config", "cache", "tmp"})
    std::filesystem::create_directories(Path(sub));
  ::chmod(Path("run").c_str(), 0700);
}

Sandbox::~Sandbox() {
  for (pid_t pid : running_) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

pid_t Sandbox::Start(const std::string& program, const Env& extra, const std::vector<std::string>& args) {
  std::map<std::string, std::string> env{
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"HOME", Path("home")},
      {"XDG_RUNTIME_DIR", Path("run")},
      {"XDG_DATA_HOME", Path("data")},
      {"XDG_CONFIG_HOME", Path("config")},
      {"XDG_CACHE_HOME", Path("cache")},
      {"TMPDIR", Path("tmp")},
      {"KVLOG_FILE_DIR", Path("log")},
      {"KVLOG_LEVEL", "trace"},
      {"QT_QPA_PLATFORM", "offscreen"},
  };
  for (const char* name : {"TSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env[name] = value;
  }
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
  return pid;
}

std::optional<int> Sandbox::Wait(pid_t pid, std::chrono::milliseconds limit) {
  int status = 0;
  const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
  if (!ended) return std::nullopt;
  running_.erase(pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Sandbox::Log(pid_t pid) const {
  std::vector<std::string> lines;
  for (const auto& file : FindLogFiles(Path("log"), int(pid))) {
    auto more = ReadLines(file);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

bool Sandbox::WaitLog(pid_t pid, const std::string& text) const {
  return WaitFor([&] { return Has(Log(pid), text); });
}

bool Sandbox::Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace testsupport
