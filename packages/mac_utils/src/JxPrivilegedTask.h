// A program (or a script of argument vectors) run with administrator rights
// after the authorization prompt, watched until it ends. One authorization
// reference serves every task of the process; once the user has cancelled
// the prompt, every later launch fails at once until resetIsCaneled().
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/command/authorization.h"
#include "platform/command/command_runner.h"

class JxPrivilegedTask {
 public:
  using TerminationHandler = std::function<void(JxPrivilegedTask&)>;

  static constexpr int32_t kErrAuthorizationCanceled = -60006;
  static constexpr int32_t kErrFunctionNotAvailable = -70001;
  static constexpr const char* kDidTerminateNotification = "JxPrivilegedTaskDidTerminateNotification";
  static constexpr const char* kAdminRight = "system.privilege.admin";
  // interaction allowed | extend rights | pre-authorize
  static constexpr uint32_t kRightsFlags = 19;

  JxPrivilegedTask();
  explicit JxPrivilegedTask(std::string launchPath);
  JxPrivilegedTask(std::string launchPath, std::vector<std::string> arguments);
  JxPrivilegedTask(std::string launchPath, std::vector<std::string> arguments, std::string currentDirectory);
  // The steps run in order in one privileged run, stopping at the first failure.
  explicit JxPrivilegedTask(platform::CommandScript script);
  ~JxPrivilegedTask();
  JxPrivilegedTask(const JxPrivilegedTask&) = delete;
  JxPrivilegedTask& operator=(const JxPrivilegedTask&) = delete;

  static std::shared_ptr<JxPrivilegedTask> launchedPrivilegedTaskWithLaunchPath(std::string launchPath);
  static std::shared_ptr<JxPrivilegedTask> launchedPrivilegedTaskWithLaunchPath(std::string launchPath,
                                                                              std::vector<std::string> arguments);
  static std::shared_ptr<JxPrivilegedTask> launchedPrivilegedTaskWithLaunchPath(std::string launchPath,
                                                                              std::vector<std::string> arguments,
                                                                              std::string currentDirectory);
  static std::shared_ptr<JxPrivilegedTask> launchedPrivilegedTaskWithLaunchPath(
      std::string launchPath, std::vector<std::string> arguments, std::string currentDirectory,
      platform::Authorization::Ref authorization);

  int32_t launch();
  int32_t launchWithAuthorization(platform::Authorization::Ref authorization);
  // Does nothing: a privileged program cannot be signalled from here.
  void terminate();
  void waitUntilExit();
  void checkTaskStatus();

  static bool authorizationFunctionAvailable();
  static void resetIsCaneled();

  std::string description() const;
  // "<JxPrivilegedTask: 0x...>"
  std::string genericDescription() const;

  std::vector<std::string> arguments() const;
  void setArguments(std::vector<std::string> arguments);
  std::string currentDirectoryPath() const;
  void setCurrentDirectoryPath(std::string path);
  std::string launchPath() const;
  void setLaunchPath(std::string path);
  TerminationHandler terminationHandler() const;
  void setTerminationHandler(TerminationHandler handler);
  // What the program wrote so far.
  std::string outputFileHandle() const;
  bool isRunning() const;
  int32_t processIdentifier() const;
  int32_t terminationStatus() const;

  // Interval of the status timer (0.05 s) and pause between exit polls.
  static void SetStatusPollInterval(std::chrono::milliseconds interval);
  static void SetExitPollPause(std::chrono::milliseconds pause);

 private:
  platform::CommandScript ScriptToRun() const;
  void StartTimer();
  void StopTimer();

  mutable std::mutex mutex_;
  bool _isRunning = false;
  int32_t _processIdentifier = 0;
  int32_t _terminationStatus = 0;
  std::vector<std::string> _arguments;
  std::string _currentDirectoryPath;
  std::string _launchPath;
  std::optional<platform::CommandScript> script_;
  std::shared_ptr<platform::PrivilegedProcess> process_;
  TerminationHandler _terminationHandler;

  // The repeating status timer.
  std::mutex timer_mutex_;
  std::condition_variable timer_cv_;
  bool timer_stop_ = false;
  std::thread _checkStatusTimer;
};
