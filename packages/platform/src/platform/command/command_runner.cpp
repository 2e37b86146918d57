#include "platform/command/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "kvlog/log_fmt.h"
#include "platform/backend.h"
#include "platform/log_tag.h"

extern char** environ;

namespace platform {

namespace {


bool NeedsQuotes(const std::string& word) {
  if (word.empty()) return true;
  for (char c : word) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '"' || c == '\'' || c == '`' || c == '$' || c == ';' ||
        c == '&' || c == '|' || c == '\\' || c == '(' || c == ')' || c == '<' || c == '>' || c == '*' || c == '?') {
      return true;
    }
  }
  return false;
}

std::string Quote(const std::string& word) {
  if (!NeedsQuotes(word)) return word;
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += "'";
  return out;
}

std::string BaseName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct ToolState {
  std::mutex mutex;
  std::map<std::string, ToolStub> stubs;
  std::vector<CommandStep> recorded;
};

ToolState& Tools() {
  static ToolState state;
  return state;
}

std::mutex g_runner_mutex;
std::shared_ptr<CommandRunner> g_runner_override;

// Reads both pipes until both ends close, so a chatty program never blocks.
void Drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    int n = ::poll(fds, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = ::read(fds[i].fd, buffer, sizeof(buffer));
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds) {
    if (f.fd >= 0) ::close(f.fd);
  }
}

}  // namespace

std::string FormatStep(const CommandStep& step) {
  std::string out;
  for (const auto& word : step) {
    if (!out.empty()) out += ' ';
    out += Quote(word);
  }
  return out;
}

std::string FormatScript(const CommandScript& script) {
  std::string out;
  for (const auto& step : script.steps()) {
    if (!out.empty()) out += " && ";
    out += FormatStep(step);
  }
  return out;
}

bool SystemTools::IsSystemTool(const std::string& program) {
  static const char* const kTools[] = {"launchctl", "killall", "codesign", "kextunload", "chown", "tccutil", "osascript"};
  const std::string base = BaseName(program);
  for (const char* tool : kTools) {
    if (base == tool) return true;
  }
  return false;
}

void SystemTools::Register(const std::string& tool, ToolStub stub) {
  std::lock_guard<std::mutex> lock(Tools().mutex);
  Tools().stubs[BaseName(tool)] = std::move(stub);
}

void SystemTools::Reset() {
  std::lock_guard<std::mutex> lock(Tools().mutex);
  Tools().stubs.clear();
  Tools().recorded.clear();
}

CommandResult SystemTools::Run(const CommandStep& step) {
  ToolStub stub;
  {
    std::lock_guard<std::mutex> lock(Tools().mutex);
    Tools().recorded.push_back(step);
    if (!step.empty()) {
      auto it = Tools().stubs.find(BaseName(step[0]));
      if (it != Tools().stubs.end()) stub = it->second;
    }
  }
  if (stub) return stub(step);
  CommandResult result;
  result.status = kCommandNotFound;
  result.err = "system tool not available here";
  return result;
}

std::vector<CommandStep> SystemTools::Recorded() {
  std::lock_guard<std::mutex> lock(Tools().mutex);
  return Tools().recorded;
}

CommandResult CommandRunner::RunScript(const CommandScript& script) {
  CommandResult last;
  last.status = 0;
  for (const auto& step : script.steps()) {
    last = Run(step);
    if (!last.Ok()) break;
  }
  return last;
}

std::shared_ptr<CommandRunner> CommandRunner::Default() {
  {
    std::lock_guard<std::mutex> lock(g_runner_mutex);
    if (g_runner_override) return g_runner_override;
  }
  static const std::vector<BackendBuilder<CommandRunner>> builders = {
      {"SPAWN", [] { return 10; }, [] { return std::make_shared<SpawnCommandRunner>(); }},
      {"RECORDING", [] { return 1; }, [] { return std::make_shared<RecordingCommandRunner>(); }},
  };
  static const std::shared_ptr<CommandRunner> chosen = ChooseBackend<CommandRunner>("COMMAND_RUNNER", builders);
  return chosen;
}

CommandResult SpawnCommandRunner::Run(const CommandStep& step) {
  CommandResult result;
  if (step.empty() || step[0].empty()) return result;
  if (SystemTools::IsSystemTool(step[0])) return SystemTools::Run(step);

  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);

  std::vector<char*> argv;
  argv.reserve(step.size() + 1);
  for (const auto& word : step) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (rc != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    KVLOGI(kLogTag, "cannot start {}: {}", step[0], rc);
    result.status = kCommandNotFound;
    return result;
  }
  Drain(out_pipe[0], err_pipe[0], result.out, result.err);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) {
      result.status = -1;
      return result;
    }
  }
  if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  } else {
    result.status = 128 + (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0);
  }
  return result;
}

struct RecordingCommandRunner::State {
  std::mutex mutex;
  std::vector<CommandStep> steps;
  ToolStub responder;
};

std::shared_ptr<RecordingCommandRunner::State> RecordingCommandRunner::MakeState() {
  return std::make_shared<State>();
}

CommandResult RecordingCommandRunner::Run(const CommandStep& step) {
  ToolStub responder;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->steps.push_back(step);
    responder = state_->responder;
  }
  if (responder) return responder(step);
  if (!step.empty() && SystemTools::IsSystemTool(step[0])) return SystemTools::Run(step);
  CommandResult ok;
  ok.status = 0;
  return ok;
}

void RecordingCommandRunner::SetResponder(ToolStub responder) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->responder = std::move(responder);
}

std::vector<CommandStep> RecordingCommandRunner::Steps() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->steps;
}

ScopedCommandRunner::ScopedCommandRunner(std::shared_ptr<CommandRunner> runner) {
  std::lock_guard<std::mutex> lock(g_runner_mutex);
  previous_ = g_runner_override;
  g_runner_override = std::move(runner);
}

ScopedCommandRunner::~ScopedCommandRunner() {
  std::lock_guard<std::mutex> lock(g_runner_mutex);
  g_runner_override = previous_;
}

}  // namespace platform
