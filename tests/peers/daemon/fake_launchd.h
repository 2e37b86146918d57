// launchd and killall of the fake system root, as system-tool stubs for
// tests of the helper daemon's installation.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/bundle/plist.h"
#include "platform/command/command_runner.h"
#include "platform/command/system_root.h"

extern char** environ;

namespace daemon_peer {

namespace fs = std::filesystem;

// launchd in the fake root: "bootstrap" starts the plist's program (its paths
// mapped into the root) and keeps its pid, "bootout" and "killall -c Ostrell"
// end that pid; nothing is ever ended by name.
class FakeLaunchd {
 public:
  FakeLaunchd() {
    platform::SystemTools::Register("launchctl", [this](const platform::CommandStep& s) { return Launchctl(s); });
    platform::SystemTools::Register("killall", [this](const platform::CommandStep& s) {
      platform::CommandResult r;
      r.status = 1;
      if (s.size() >= 4 && s[2] == "-c" && s[3] == "Ostrell" && Stop()) r.status = 0;
      return r;
    });
    platform::SystemTools::Register("chown", [](const platform::CommandStep&) {
      platform::CommandResult r;
      r.status = 0;
      return r;
    });
  }
  ~FakeLaunchd() {
    Stop();
    platform::SystemTools::Reset();
  }
  pid_t pid() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pid_;
  }
  std::vector<platform::CommandStep> enables() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return enables_;
  }
  bool Stop() {
    pid_t pid;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pid = pid_;
      pid_ = 0;
    }
    if (pid <= 0) return false;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return true;
  }

 private:
  platform::CommandResult Launchctl(const platform::CommandStep& s) {
    platform::CommandResult r;
    r.status = 0;
    if (s.size() >= 2 && s[1] == "enable") {
      std::lock_guard<std::mutex> lock(mutex_);
      enables_.push_back(s);
    } else if (s.size() == 4 && s[1] == "bootstrap" && s[2] == "system") {
      r.status = Start(s[3]) ? 0 : 5;
    } else if (s.size() == 4 && s[1] == "bootout") {
      r.status = Stop() ? 0 : 3;
    } else {
      r.status = 64;
    }
    return r;
  }

  bool Start(const std::string& plist_file) {
    auto dict = platform::ReadPlistDictionary(plist_file);
    if (!dict) return false;
    const auto* args = dict->FindArray("ProgramArguments");
    const std::string* out = dict->FindString("StandardOutPath");
    const std::string* err = dict->FindString("StandardErrorPath");
    if (!args || args->empty() || !(*args)[0].IsString() || !out || !err) return false;
    const std::string program = platform::SystemPath((*args)[0].text());
    const std::string out_path = platform::SystemPath(*out);
    const std::string err_path = platform::SystemPath(*err);
    fs::create_directories(fs::path(out_path).parent_path());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    pid_ = pid;
    return true;
  }

  mutable std::mutex mutex_;
  pid_t pid_ = 0;
  std::vector<platform::CommandStep> enables_;
};

}  // namespace daemon_peer
