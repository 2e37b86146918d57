// Administrator authorization and privileged runs. A reference holds the
// rights granted to it; asking for a right not yet held shows the
// administrator prompt. A privileged run executes a script (argument vectors)
// and is watched without blocking.
//
// Linux has no back end: Get() answers null, which callers report as the
// privileged function missing. The simulated back end (forced with
// PLATFORM_USE_SIMULATED_AUTHORIZATION, or installed with ScopedAuthorization)
// scripts the prompt's answers and runs file steps (mkdir, cp, rm,
// write-file) as the current user, only inside the fake system root or the
// temporary directory; system tools go to SystemTools; other programs
// answer 127.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/command/command_runner.h"

namespace platform {

// The prompt was cancelled by the user.
constexpr int32_t kAuthorizationCanceled = -60006;
// The right was refused (wrong password, not an administrator).
constexpr int32_t kAuthorizationDenied = -60005;

struct AuthorizationRightsRequest {
  std::string right;
  std::string value;
  uint32_t flags = 0;
};

class PrivilegedProcess {
 public:
  virtual ~PrivilegedProcess() = default;
  virtual int32_t pid() const = 0;
  // The exit status once the run has ended; nullopt while it runs.
  virtual std::optional<int> TryWait() = 0;
  // What the run wrote (stdout and stderr of its steps).
  virtual std::string Output() = 0;
};

class Authorization {
 public:
  using Ref = uint64_t;
  virtual ~Authorization() = default;

  virtual int32_t CreateReference(Ref* out) = 0;
  // 0 when the right is held afterwards; may prompt.
  virtual int32_t CopyRights(Ref ref, const AuthorizationRightsRequest& request) = 0;
  virtual int32_t ExecuteWithPrivileges(Ref ref, const CommandScript& script,
                                        std::shared_ptr<PrivilegedProcess>* out) = 0;

  // Null when there is no back end.
  static std::shared_ptr<Authorization> Get();
};

// Replaces Get()'s answer while it lives (null: no back end).
class ScopedAuthorization {
 public:
  explicit ScopedAuthorization(std::shared_ptr<Authorization> authorization);
  ~ScopedAuthorization();
  ScopedAuthorization(const ScopedAuthorization&) = delete;
  ScopedAuthorization& operator=(const ScopedAuthorization&) = delete;

 private:
  bool had_previous_ = false;
  std::shared_ptr<Authorization> previous_;
};

class SimulatedAuthorization : public Authorization {
 public:
  int32_t CreateReference(Ref* out) override;
  int32_t CopyRights(Ref ref, const AuthorizationRightsRequest& request) override;
  int32_t ExecuteWithPrivileges(Ref ref, const CommandScript& script,
                                std::shared_ptr<PrivilegedProcess>* out) override;

  // Answers of the next prompts, in order; a prompt with none scripted grants.
  void ScriptPrompt(int32_t status);
  int prompt_count() const;
  std::vector<AuthorizationRightsRequest> rights_requests() const;
  // Scripts of the privileged runs started so far.
  std::vector<CommandScript> runs() const;

  // While held, prompts (or runs) wait before answering (or running).
  void HoldPrompts(bool hold);
  void HoldRuns(bool hold);
  // Waits until a prompt (or run) waits on the hold; false after the limit.
  bool WaitForHeldPrompt(std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitForHeldRun(std::chrono::milliseconds limit = std::chrono::seconds(10));

  // One step as the privileged run executes it.
  static CommandResult RunPrivilegedStep(const CommandStep& step);

 private:
  struct Gate;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  Ref next_ref_ = 1;
  std::vector<std::pair<Ref, std::string>> held_rights_;
  std::deque<int32_t> answers_;
  int prompt_count_ = 0;
  std::vector<AuthorizationRightsRequest> requests_;
  std::vector<CommandScript> runs_;
  bool hold_prompts_ = false;
  bool hold_runs_ = false;
  int waiting_prompts_ = 0;
  std::shared_ptr<Gate> run_gate_ = MakeGate();
  static std::shared_ptr<Gate> MakeGate();
  int32_t next_pid_ = 40000;
};

}  // namespace platform
