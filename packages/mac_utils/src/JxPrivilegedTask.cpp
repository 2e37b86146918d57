#include "JxPrivilegedTask.h"

#include <unistd.h>

#include <atomic>
#include <climits>

#include <fmt/format.h>

#include "kvlog/log.h"
#include "platform/notification_center.h"

#define JX_LOG(function, ...) \
  ::kvlog::Logi(::kvlog::FileName(__FILE__), __LINE__, function, kTag, ::fmt::format(__VA_ARGS__))

namespace {

const char* const kTag = "\"MacUtils\"";

// The process-wide authorization reference and the cancel latch, together.
struct SharedAuthorization {
  std::mutex mutex;
  bool has_reference = false;
  platform::Authorization::Ref reference = 0;
  bool isCanceled = false;
};

SharedAuthorization& Shared() {
  static SharedAuthorization shared;
  return shared;
}

std::atomic<int64_t> g_status_poll_ms{50};
std::atomic<int64_t> g_exit_poll_pause_ms{1};

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
}

std::string Quoted(const std::vector<std::string>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) out += " '" + words[i] + "'";
  return out;
}

}  // namespace

JxPrivilegedTask::JxPrivilegedTask() : _currentDirectoryPath(CurrentDirectory()) {}

JxPrivilegedTask::JxPrivilegedTask(std::string launchPath) : JxPrivilegedTask() { _launchPath = std::move(launchPath); }

JxPrivilegedTask::JxPrivilegedTask(std::string launchPath, std::vector<std::string> arguments)
    : JxPrivilegedTask(std::move(launchPath)) {
  _arguments = std::move(arguments);
}

JxPrivilegedTask::JxPrivilegedTask(std::string launchPath, std::vector<std::string> arguments,
                                   std::string currentDirectory)
    : JxPrivilegedTask(std::move(launchPath), std::move(arguments)) {
  _currentDirectoryPath = std::move(currentDirectory);
}

JxPrivilegedTask::JxPrivilegedTask(platform::CommandScript script) : JxPrivilegedTask() {
  if (!script.empty() && !script.steps().front().empty()) {
    const auto& first = script.steps().front();
    _launchPath = first.front();
    _arguments.assign(first.begin() + 1, first.end());
  }
  script_ = std::move(script);
}

JxPrivilegedTask::~JxPrivilegedTask() { StopTimer(); }

std::shared_ptr<JxPrivilegedTask> JxPrivilegedTask::launchedPrivilegedTaskWithLaunchPath(std::string launchPath) {
  auto task = std::make_shared<JxPrivilegedTask>(std::move(launchPath));
  task->launch();
  task->waitUntilExit();
  return task;
}

std::shared_ptr<JxPrivilegedTask> JxPrivilegedTask::launchedPrivilegedTaskWithLaunchPath(
    std::string launchPath, std::vector<std::string> arguments) {
  auto task = std::make_shared<JxPrivilegedTask>(std::move(launchPath), std::move(arguments));
  task->launch();
  task->waitUntilExit();
  return task;
}

std::shared_ptr<JxPrivilegedTask> JxPrivilegedTask::launchedPrivilegedTaskWithLaunchPath(
    std::string launchPath, std::vector<std::string> arguments, std::string currentDirectory) {
  auto task =
      std::make_shared<JxPrivilegedTask>(std::move(launchPath), std::move(arguments), std::move(currentDirectory));
  task->launch();
  task->waitUntilExit();
  return task;
}

std::shared_ptr<JxPrivilegedTask> JxPrivilegedTask::launchedPrivilegedTaskWithLaunchPath(
    std::string launchPath, std::vector<std::string> arguments, std::string currentDirectory,
    platform::Authorization::Ref authorization) {
  auto task =
      std::make_shared<JxPrivilegedTask>(std::move(launchPath), std::move(arguments), std::move(currentDirectory));
  task->launchWithAuthorization(authorization);
  task->waitUntilExit();
  return task;
}

bool JxPrivilegedTask::authorizationFunctionAvailable() { return platform::Authorization::Get() != nullptr; }

void JxPrivilegedTask::resetIsCaneled() {
  JX_LOG("+[JxPrivilegedTask resetIsCaneled]", "reset isCanceled");
  std::lock_guard<std::mutex> lock(Shared().mutex);
  Shared().isCanceled = false;
}

int32_t JxPrivilegedTask::launch() {
  if (isRunning()) {
    JX_LOG("-[JxPrivilegedTask launch]", "Task already running: {}", description());
    return 0;
  }
  auto authorization = platform::Authorization::Get();
  if (!authorization) {
    JX_LOG("-[JxPrivilegedTask launch]", "AuthorizationExecuteWithPrivileges() function not available on this system");
    return kErrFunctionNotAvailable;
  }
  platform::AuthorizationRightsRequest rights{kAdminRight, launchPath(), kRightsFlags};
  platform::Authorization::Ref reference = 0;
  {
    std::lock_guard<std::mutex> lock(Shared().mutex);
    if (!Shared().has_reference) {
      int32_t status = authorization->CreateReference(&Shared().reference);
      if (status != 0) return status;
      Shared().has_reference = true;
    }
    if (Shared().isCanceled) return kErrAuthorizationCanceled;
    reference = Shared().reference;
  }
  // The prompt, when shown, is answered without the lock held.
  int32_t status = authorization->CopyRights(reference, rights);
  if (status == 0) return launchWithAuthorization(reference);
  if (status == kErrAuthorizationCanceled) {
    std::lock_guard<std::mutex> lock(Shared().mutex);
    Shared().isCanceled = true;
  }
  return status;
}

platform::CommandScript JxPrivilegedTask::ScriptToRun() const {
  if (script_) return *script_;
  platform::CommandStep step{_launchPath};
  step.insert(step.end(), _arguments.begin(), _arguments.end());
  return platform::CommandScript{step};
}

int32_t JxPrivilegedTask::launchWithAuthorization(platform::Authorization::Ref authorization) {
  if (isRunning()) {
    JX_LOG("-[JxPrivilegedTask launchWithAuthorization:]", "Task already running: {}", description());
    return 0;
  }
  auto backend = platform::Authorization::Get();
  if (!backend) {
    JX_LOG("-[JxPrivilegedTask launchWithAuthorization:]",
           "AuthorizationExecuteWithPrivileges() function not available on this system");
    return kErrFunctionNotAvailable;
  }
  platform::CommandScript script;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    script = ScriptToRun();
  }
  // Every step names absolute paths, so the working directory is not
  // changed: that would move every thread of the process.
  std::shared_ptr<platform::PrivilegedProcess> process;
  int32_t status = backend->ExecuteWithPrivileges(authorization, script, &process);
  if (status != 0 || !process) return status != 0 ? status : kErrFunctionNotAvailable;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    _isRunning = true;
    process_ = process;
    _processIdentifier = process->pid();
  }
  StartTimer();
  return 0;
}

void JxPrivilegedTask::terminate() {}

void JxPrivilegedTask::StartTimer() {
  StopTimer();
  {
    std::lock_guard<std::mutex> lock(timer_mutex_);
    timer_stop_ = false;
  }
  _checkStatusTimer = std::thread([this] {
    std::unique_lock<std::mutex> lock(timer_mutex_);
    while (!timer_stop_) {
      if (timer_cv_.wait_for(lock, std::chrono::milliseconds(g_status_poll_ms.load()), [&] { return timer_stop_; })) {
        break;
      }
      lock.unlock();
      checkTaskStatus();
      lock.lock();
    }
  });
}

void JxPrivilegedTask::StopTimer() {
  {
    std::lock_guard<std::mutex> lock(timer_mutex_);
    timer_stop_ = true;
  }
  timer_cv_.notify_all();
  if (!_checkStatusTimer.joinable()) return;
  if (_checkStatusTimer.get_id() == std::this_thread::get_id()) {
    _checkStatusTimer.detach();
  } else {
    _checkStatusTimer.join();
  }
}

void JxPrivilegedTask::waitUntilExit() {
  std::shared_ptr<platform::PrivilegedProcess> process;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (_isRunning) process = process_;
  }
  if (!process) {
    JX_LOG("-[JxPrivilegedTask waitUntilExit]", "Task {} is not running", genericDescription());
    return;
  }
  StopTimer();
  std::optional<int> status;
  while (!(status = process->TryWait())) {
    std::this_thread::sleep_for(std::chrono::milliseconds(g_exit_poll_pause_ms.load()));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  _isRunning = false;
  _terminationStatus = *status & 0xff;
}

void JxPrivilegedTask::checkTaskStatus() {
  TerminationHandler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!_isRunning || !process_) return;
    auto status = process_->TryWait();
    if (!status) return;
    _isRunning = false;
    _terminationStatus = *status & 0xff;
    handler = _terminationHandler;
  }
  {
    std::lock_guard<std::mutex> lock(timer_mutex_);
    timer_stop_ = true;
  }
  platform::Notification notification;
  notification.name = kDidTerminateNotification;
  notification.user_info = std::map<std::string, std::string>{
      {"object", description()},
      {"processIdentifier", std::to_string(processIdentifier())},
      {"terminationStatus", std::to_string(terminationStatus())}};
  platform::NotificationCenter::Default().Post(notification);
  if (handler) handler(*this);
}

std::string JxPrivilegedTask::genericDescription() const {
  return fmt::format("<JxPrivilegedTask: {}>", static_cast<const void*>(this));
}

std::string JxPrivilegedTask::description() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string command;
  if (script_ && script_->steps().size() > 1) {
    for (const auto& step : script_->steps()) {
      if (!command.empty()) command += " && ";
      if (!step.empty()) command += step.front() + Quoted(step, 1);
    }
  } else {
    command = _launchPath + Quoted(_arguments, 0);
  }
  return genericDescription() + " " + command + " (CWD:" + _currentDirectoryPath + ")";
}

std::vector<std::string> JxPrivilegedTask::arguments() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _arguments;
}
void JxPrivilegedTask::setArguments(std::vector<std::string> arguments) {
  std::lock_guard<std::mutex> lock(mutex_);
  _arguments = std::move(arguments);
}
std::string JxPrivilegedTask::currentDirectoryPath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _currentDirectoryPath;
}
void JxPrivilegedTask::setCurrentDirectoryPath(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
  _currentDirectoryPath = std::move(path);
}
std::string JxPrivilegedTask::launchPath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _launchPath;
}
void JxPrivilegedTask::setLaunchPath(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
  _launchPath = std::move(path);
}
JxPrivilegedTask::TerminationHandler JxPrivilegedTask::terminationHandler() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _terminationHandler;
}
void JxPrivilegedTask::setTerminationHandler(TerminationHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  _terminationHandler = std::move(handler);
}
std::string JxPrivilegedTask::outputFileHandle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return process_ ? process_->Output() : std::string();
}
bool JxPrivilegedTask::isRunning() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _isRunning;
}
int32_t JxPrivilegedTask::processIdentifier() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _processIdentifier;
}
int32_t JxPrivilegedTask::terminationStatus() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _terminationStatus;
}

void JxPrivilegedTask::SetStatusPollInterval(std::chrono::milliseconds interval) {
  g_status_poll_ms = interval.count();
}
void JxPrivilegedTask::SetExitPollPause(std::chrono::milliseconds pause) { g_exit_poll_pause_ms = pause.count(); }
