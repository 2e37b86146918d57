#include "platform/command/authorization.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "kvlog/log_fmt.h"
#include "platform/backend.h"
#include "platform/command/system_root.h"
#include "platform/log_tag.h"

namespace platform {

namespace {


std::mutex g_authorization_mutex;
bool g_authorization_overridden = false;
std::shared_ptr<Authorization> g_authorization_override;

CommandResult Fail(int status, std::string err) {
  CommandResult r;
  r.status = status;
  r.err = std::move(err);
  return r;
}

CommandResult AuthorizationDone() {
  CommandResult r;
  r.status = 0;
  return r;
}

// Splits "-rf"-style options from the operands.
void SplitOptions(const CommandStep& step, std::string& options, std::vector<std::string>& operands) {
  bool more_options = true;
  for (size_t i = 1; i < step.size(); ++i) {
    const std::string& word = step[i];
    if (more_options && word == "--") {
      more_options = false;
    } else if (more_options && word.size() > 1 && word[0] == '-') {
      options += word.substr(1);
    } else {
      more_options = false;
      operands.push_back(word);
    }
  }
}

std::optional<std::string> OutsideSandbox(const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    if (!IsInsideSandbox(path)) return path;
  }
  return std::nullopt;
}

CommandResult MakeDirectories(const std::string& options, const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    std::error_code ec;
    if (options.find('p') != std::string::npos) {
      std::filesystem::create_directories(path, ec);
    } else {
      std::filesystem::create_directory(path, ec);
    }
    if (ec) return Fail(1, "mkdir: " + path + ": " + ec.message());
  }
  return AuthorizationDone();
}

CommandResult Copy(const std::string& options, const std::vector<std::string>& paths) {
  if (paths.size() != 2) return Fail(64, "cp: source and target expected");
  std::filesystem::path source(paths[0]);
  std::filesystem::path target(paths[1]);
  std::error_code ec;
  const bool recursive = options.find('r') != std::string::npos || options.find('R') != std::string::npos;
  if (!std::filesystem::exists(source, ec)) return Fail(1, "cp: " + paths[0] + ": No such file or directory");
  if (std::filesystem::is_directory(source, ec) && !recursive) return Fail(1, "cp: " + paths[0] + " is a directory");
  if (std::filesystem::is_directory(target, ec)) {
    auto name = source.filename();
    if (name.empty()) name = source.parent_path().filename();
    target /= name;
  }
  std::filesystem::copy(source, target,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                        ec);
  if (ec) return Fail(1, "cp: " + paths[1] + ": " + ec.message());
  return AuthorizationDone();
}

CommandResult Remove(const std::string& options, const std::vector<std::string>& paths) {
  const bool force = options.find('f') != std::string::npos;
  const bool recursive = options.find('r') != std::string::npos || options.find('R') != std::string::npos;
  for (const auto& path : paths) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
      if (force) continue;
      return Fail(1, "rm: " + path + ": No such file or directory");
    }
    if (recursive) {
      std::filesystem::remove_all(path, ec);
    } else {
      std::filesystem::remove(path, ec);
    }
    if (ec) return Fail(1, "rm: " + path + ": " + ec.message());
  }
  return AuthorizationDone();
}

CommandResult WriteFile(const CommandStep& step) {
  if (step.size() != 3) return Fail(64, "write-file: path and content expected");
  std::ofstream out(step[1], std::ios::binary | std::ios::trunc);
  out << step[2];
  if (!out) return Fail(1, "write-file: " + step[1] + ": cannot write");
  return AuthorizationDone();
}

class SimulatedProcess : public PrivilegedProcess {
 public:
  explicit SimulatedProcess(int32_t pid) : pid_(pid) {}
  int32_t pid() const override { return pid_; }
  std::optional<int> TryWait() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
  }
  std::string Output() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  void Finish(int status, std::string output) {
    std::lock_guard<std::mutex> lock(mutex_);
    output_ = std::move(output);
    status_ = status;
  }

 private:
  const int32_t pid_;
  std::mutex mutex_;
  std::optional<int> status_;
  std::string output_;
};

}  // namespace

struct SimulatedAuthorization::Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool hold = false;
  int waiting = 0;
};

std::shared_ptr<SimulatedAuthorization::Gate> SimulatedAuthorization::MakeGate() { return std::make_shared<Gate>(); }

std::shared_ptr<Authorization> Authorization::Get() {
  {
    std::lock_guard<std::mutex> lock(g_authorization_mutex);
    if (g_authorization_overridden) return g_authorization_override;
  }
  static const std::vector<BackendBuilder<Authorization>> builders = {
      // Only on request: nothing here can grant real administrator rights.
      {"SIMULATED", [] { return 0; }, [] { return std::make_shared<SimulatedAuthorization>(); }},
  };
  static const std::shared_ptr<Authorization> chosen = ChooseBackend<Authorization>("AUTHORIZATION", builders);
  return chosen;
}

ScopedAuthorization::ScopedAuthorization(std::shared_ptr<Authorization> authorization) {
  std::lock_guard<std::mutex> lock(g_authorization_mutex);
  had_previous_ = g_authorization_overridden;
  previous_ = g_authorization_override;
  g_authorization_overridden = true;
  g_authorization_override = std::move(authorization);
}

ScopedAuthorization::~ScopedAuthorization() {
  std::lock_guard<std::mutex> lock(g_authorization_mutex);
  g_authorization_overridden = had_previous_;
  g_authorization_override = previous_;
}

int32_t SimulatedAuthorization::CreateReference(Ref* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  *out = next_ref_++;
  return 0;
}

int32_t SimulatedAuthorization::CopyRights(Ref ref, const AuthorizationRightsRequest& request) {
  std::unique_lock<std::mutex> lock(mutex_);
  requests_.push_back(request);
  for (const auto& held : held_rights_) {
    if (held.first == ref && held.second == request.right) return 0;
  }
  ++prompt_count_;
  ++waiting_prompts_;
  cv_.notify_all();
  cv_.wait(lock, [&] { return !hold_prompts_; });
  --waiting_prompts_;
  int32_t status = 0;
  if (!answers_.empty()) {
    status = answers_.front();
    answers_.pop_front();
  }
  if (status == 0) held_rights_.emplace_back(ref, request.right);
  KVLOGI(kLogTag, "administrator prompt for {} answered {}", request.right, status);
  return status;
}

int32_t SimulatedAuthorization::ExecuteWithPrivileges(Ref ref, const CommandScript& script,
                                                      std::shared_ptr<PrivilegedProcess>* out) {
  std::shared_ptr<SimulatedProcess> process;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    bool held = false;
    for (const auto& right : held_rights_) held = held || right.first == ref;
    if (!held) return kAuthorizationDenied;
    runs_.push_back(script);
    process = std::make_shared<SimulatedProcess>(next_pid_++);
  }
  std::thread([process, script, gate = run_gate_] {
    {
      std::unique_lock<std::mutex> lock(gate->mutex);
      ++gate->waiting;
      gate->cv.notify_all();
      gate->cv.wait(lock, [&] { return !gate->hold; });
      --gate->waiting;
    }
    int status = 0;
    std::string output;
    for (const auto& step : script.steps()) {
      CommandResult result = RunPrivilegedStep(step);
      output += result.out;
      output += result.err;
      status = result.status;
      if (status != 0) break;
    }
    process->Finish(status, std::move(output));
  }).detach();
  if (out) *out = process;
  return 0;
}

CommandResult SimulatedAuthorization::RunPrivilegedStep(const CommandStep& step) {
  if (step.empty()) return Fail(kCommandNotFound, "empty step");
  if (SystemTools::IsSystemTool(step[0])) return SystemTools::Run(step);
  std::string options;
  std::vector<std::string> operands;
  SplitOptions(step, options, operands);
  const std::string& program = step[0];
  const bool file_step = program == "mkdir" || program == "cp" || program == "rm" || program == "write-file";
  if (!file_step) return Fail(kCommandNotFound, program + ": not available to privileged runs here");
  std::vector<std::string> paths = operands;
  if (program == "write-file") paths = {step.size() > 1 ? step[1] : std::string()};
  if (auto outside = OutsideSandbox(paths)) {
    KVLOGE(kLogTag, "privileged {} refused outside the system root: {}", program, *outside);
    return Fail(1, program + ": " + *outside + ": Operation not permitted");
  }
  if (program == "mkdir") return MakeDirectories(options, operands);
  if (program == "cp") return Copy(options, operands);
  if (program == "rm") return Remove(options, operands);
  return WriteFile(step);
}

void SimulatedAuthorization::ScriptPrompt(int32_t status) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(status);
}

int SimulatedAuthorization::prompt_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return prompt_count_;
}

std::vector<AuthorizationRightsRequest> SimulatedAuthorization::rights_requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<CommandScript> SimulatedAuthorization::runs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return runs_;
}

void SimulatedAuthorization::HoldPrompts(bool hold) {
  std::lock_guard<std::mutex> lock(mutex_);
  hold_prompts_ = hold;
  cv_.notify_all();
}

void SimulatedAuthorization::HoldRuns(bool hold) {
  std::lock_guard<std::mutex> lock(run_gate_->mutex);
  run_gate_->hold = hold;
  run_gate_->cv.notify_all();
}

bool SimulatedAuthorization::WaitForHeldPrompt(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, limit, [&] { return waiting_prompts_ > 0; });
}

bool SimulatedAuthorization::WaitForHeldRun(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(run_gate_->mutex);
  return run_gate_->cv.wait_for(lock, limit, [&] { return run_gate_->hold && run_gate_->waiting > 0; });
}

}  // namespace platform
