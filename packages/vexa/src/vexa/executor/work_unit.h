// One event loop of the executor (Io, Core or External), run by one thread
// at a time. Every task it runs is watched by the monitor; the External unit
// replaces a thread that the monitor declares blocked.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "vexa/executor/timer.h"

namespace vexa {

class Monitor;

// Raised on a blocked thread once its task has returned; ends that thread.
class ThreadBlockedException : public std::runtime_error {
 public:
  explicit ThreadBlockedException(const std::string& tag)
      : std::runtime_error("Current thread is blocked by task from" + tag) {}
};

class WorkUnit {
 public:
  // replacement_delay: how long a replacement thread waits before serving;
  // spin: how long an idle thread polls for work before it sleeps.
  WorkUnit(Monitor& monitor, const std::string& name, int limit,
           std::chrono::milliseconds replacement_delay = std::chrono::seconds(2),
           std::chrono::microseconds spin = std::chrono::microseconds(0));
  ~WorkUnit();
  WorkUnit(const WorkUnit&) = delete;
  WorkUnit& operator=(const WorkUnit&) = delete;

  asio::io_context& GetAsioContext();

  // Runs the task and returns after it: in place on the unit's current
  // thread, else queued while the caller waits. An exception of the task
  // reaches the caller either way.
  void Exec(const std::string& tag, std::function<void()> task);
  // Queues the task; an exception it throws is logged with the tag.
  void Post(const std::string& tag, std::function<void()> task);
  // Runs the task after the delay unless the returned Timer is cancelled or
  // dropped first.
  v1::Timer Delay(const std::string& tag, std::chrono::milliseconds delay, std::function<void()> task);
  // Monitor callback: sets the current thread aside and starts a replacement.
  void OnBlocked(const std::thread::id& id);

  // context.run(), with a spin before each sleep until ending is set: an
  // idle thread polls for work that long before it sleeps.
  static void RunLoop(asio::io_context& context, std::chrono::microseconds spin, const std::atomic<bool>& ending);

 private:
  struct State;

  void Run(const std::string& name);
  bool IsCurrentThread() const;
  void ExecHere(const std::string& tag, const std::function<void()>& task);
  void RunQueued(const std::string& tag, const std::function<void()>& task);

  Monitor& monitor_;
  const std::string name_;
  const int limit_;
  const std::chrono::milliseconds replacement_delay_;
  const std::chrono::microseconds spin_;
  std::shared_ptr<asio::io_context> context_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::atomic<int> started_{0};
  // Shared with the unit's threads; outlives the unit while they run.
  std::shared_ptr<State> state_;
};

}  // namespace vexa
