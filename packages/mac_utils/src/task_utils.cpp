#include "task_utils.h"

#include <fmt/format.h>

#include "JxPrivilegedTask.h"
#include "kvlog/log.h"

namespace utils {

namespace {
const char* const kTag = "\"MacUtils\"";
}  // namespace

bool RunCommand(const platform::CommandStep& step) { return RunCommand(platform::CommandScript{step}); }

bool RunCommand(const platform::CommandScript& script) {
  auto runner = platform::CommandRunner::Default();
  platform::CommandResult result = runner ? runner->RunScript(script) : platform::CommandResult{};
  const bool ret = result.status == 0;
  kvlog::Logi(kvlog::FileName(__FILE__), __LINE__, "RunCommand", kTag,
              fmt::format("run command = {}, ret = {}, task.terminationStatus = {}", platform::FormatScript(script),
                          ret, result.status));
  return ret;
}

bool RunSudoCommand(const platform::CommandStep& step) { return RunSudoCommand(platform::CommandScript{step}); }

bool RunSudoCommand(const platform::CommandScript& script) {
  const std::string text = platform::FormatScript(script);
  JxPrivilegedTask task(script);
  if (task.launch() != 0) {
    kvlog::Logi(kvlog::FileName(__FILE__), __LINE__, "RunSudoCommand", kTag,
                fmt::format("run sudo command = {}, ret = false, auth failed", text));
    return false;
  }
  task.waitUntilExit();
  const int status = task.terminationStatus();
  const bool ret = status == 0;
  kvlog::Logi(kvlog::FileName(__FILE__), __LINE__, "RunSudoCommand", kTag,
              fmt::format("run sudo command = {}, ret = {}, task.terminationStatus = {}", text, ret, status));
  return ret;
}

void ResetIsCanceled() { JxPrivilegedTask::resetIsCaneled(); }

}  // namespace utils
