#include "common/task_mark.h"

#include "common/log_tag.h"
#include "kvlog/log_fmt.h"

namespace tracking {

TaskMark::Clock::time_point TaskMark::Push(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto now = now_();
  if (!tasks_.emplace(now, name).second) KVLOGE(kLogTag, "push same task time_point");
  return now;
}

void TaskMark::Erase(Clock::time_point time_point) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.erase(time_point);
}

bool TaskMark::IsEmpty() {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.empty();
}

void TaskMark::PrintDuration() {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto now = now_();
  for (const auto& [start, name] : tasks_) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    KVLOGW(kLogTag, "{} uncomplete, time duration: {}ms", name, ms);
  }
}

}  // namespace tracking
