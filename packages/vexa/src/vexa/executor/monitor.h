// Supervisor of the work units: one timer per running task, on a thread of
// its own, reporting a task that runs past its unit's threshold.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "vexa/executor/timer.h"

namespace vexa {

class Monitor {
 public:
  struct Config {
    std::chrono::milliseconds threshold{0};
    std::function<void(std::thread::id)> callback;
  };

  explicit Monitor(const std::string& name);
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  // Used only before the first Watch; takes no lock.
  void AddConfig(void* key, std::chrono::milliseconds threshold, std::function<void(std::thread::id)> callback);
  // Arms the watch of the task the calling thread is about to run. The
  // returned Timer is the watch's only owner.
  v1::Timer Watch(void* key, const std::string& tag);

 private:
  void Run(const std::string& name);

  std::shared_ptr<asio::io_context> context_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::thread thread_;
  std::mutex mutex_;
  std::map<void*, Config> configs_;
};

// now + delay, saturating at the largest time point.
std::chrono::steady_clock::time_point SaturatingDeadline(std::chrono::milliseconds delay);

// The flag behind a v1::Timer for a wait on `timer`: when its last owner goes,
// the wait is withdrawn and the captures are dropped then, rather than with
// the control block, which the pending handler keeps alive.
std::shared_ptr<bool> MakeWaitFlag(std::shared_ptr<asio::io_context> context,
                                   std::shared_ptr<asio::steady_timer> timer);

}  // namespace vexa
