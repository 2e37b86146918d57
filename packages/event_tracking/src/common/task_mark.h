// The named tasks in progress, keyed by their start time.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace tracking {

class TaskMark {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit TaskMark(Now now = Clock::now) : now_(std::move(now)) {}

  // Records (now, name); an entry at that very time point is kept as it was.
  Clock::time_point Push(const std::string& name);
  void Erase(Clock::time_point time_point);
  bool IsEmpty();
  // One warning per entry, oldest first.
  void PrintDuration();

 private:
  Now now_;
  std::mutex mutex_;
  std::map<Clock::time_point, std::string> tasks_;
};

}  // namespace tracking
