// Commands as argument vectors, never shell lines. A step is one program with
// its arguments; a script is a list of steps run in order that stops at the
// first step that fails. The system's own tools (launchctl, killall, codesign,
// kextunload, chown, tccutil, osascript) are never looked up on PATH: they go
// to stubs registered with SystemTools, or are recorded and answer 127.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using CommandStep = std::vector<std::string>;

class CommandScript {
 public:
  CommandScript() = default;
  CommandScript(std::initializer_list<CommandStep> steps) : steps_(steps) {}

  CommandScript& Then(CommandStep step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  const std::vector<CommandStep>& steps() const { return steps_; }
  bool empty() const { return steps_.empty(); }

 private:
  std::vector<CommandStep> steps_;
};

// The exit status of a program that could not be found or started.
constexpr int kCommandNotFound = 127;

struct CommandResult {
  int status = kCommandNotFound;
  std::string out;
  std::string err;
  bool Ok() const { return status == 0; }
};

// For logs: words joined by blanks, a word quoted when it holds a blank, a
// quote or a shell character; steps joined by " && ".
std::string FormatStep(const CommandStep& step);
std::string FormatScript(const CommandScript& script);

using ToolStub = std::function<CommandResult(const CommandStep&)>;

// The system tools of the platform, by base name.
class SystemTools {
 public:
  static bool IsSystemTool(const std::string& program);
  // The stub answers every later step of that tool (by base name).
  static void Register(const std::string& tool, ToolStub stub);
  static void Reset();
  // Runs the step through its stub, or records it and answers 127.
  static CommandResult Run(const CommandStep& step);
  // Every system-tool step seen, stubbed or not.
  static std::vector<CommandStep> Recorded();
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  virtual CommandResult Run(const CommandStep& step) = 0;
  // The result of the last step run; an empty script succeeds.
  CommandResult RunScript(const CommandScript& script);

  // "SPAWN" (real processes) unless PLATFORM_USE_RECORDING_COMMAND_RUNNER is
  // set; a ScopedCommandRunner wins over both.
  static std::shared_ptr<CommandRunner> Default();
};

// Spawns the program without a shell (PATH lookup for bare names), stdin
// from /dev/null, and drains stdout and stderr while it runs.
class SpawnCommandRunner : public CommandRunner {
 public:
  CommandResult Run(const CommandStep& step) override;
};

// Runs nothing: records each step and answers through the responder (default:
// system tools as SystemTools::Run, anything else status 0).
class RecordingCommandRunner : public CommandRunner {
 public:
  CommandResult Run(const CommandStep& step) override;
  void SetResponder(ToolStub responder);
  std::vector<CommandStep> Steps() const;

 private:
  struct State;
  std::shared_ptr<State> state_ = MakeState();
  static std::shared_ptr<State> MakeState();
};

class ScopedCommandRunner {
 public:
  explicit ScopedCommandRunner(std::shared_ptr<CommandRunner> runner);
  ~ScopedCommandRunner();
  ScopedCommandRunner(const ScopedCommandRunner&) = delete;
  ScopedCommandRunner& operator=(const ScopedCommandRunner&) = delete;

 private:
  std::shared_ptr<CommandRunner> previous_;
};

}  // namespace platform
