// The event loop every source pipeline runs its pipe work on: a private
// io_context on a named thread of its own, and a run-and-wait hand-off.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace vexa {
namespace video {

class PipelineLoop {
 public:
  // The spin of the source pipelines' loops, as the transport's own Io and
  // Core threads do.
  static constexpr std::chrono::microseconds kSpin{50};

  // spin: how long the idle loop thread polls for the next task before it
  // sleeps, and how long a caller of RunInThisThread polls for the end of
  // its task before it sleeps; a task that comes or ends meanwhile costs no
  // wake-up. Zero: both sleep at once.
  explicit PipelineLoop(std::string thread_name, std::chrono::microseconds spin = std::chrono::microseconds(0));
  // Shuts down when that was not done.
  ~PipelineLoop();
  PipelineLoop(const PipelineLoop&) = delete;
  PipelineLoop& operator=(const PipelineLoop&) = delete;

  asio::io_context& Io() { return io_; }

  // Runs the task on the loop thread and waits for it. False without running
  // it once the loop has been shut down. Never call it from the loop thread.
  bool RunInThisThread(const std::function<void()>& task);

  // Runs the final task on the loop, then lets the loop end and joins the
  // thread; later RunInThisThread calls return false at once.
  void Shutdown(const std::function<void()>& final_task = nullptr);

  bool InLoopThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void Run();

  const std::string thread_name_;
  const std::chrono::microseconds spin_;
  std::atomic<bool> ending_{false};
  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
  std::mutex mutex_;  // guards accepting_ and the posting of tasks
  bool accepting_ = true;
  std::thread thread_;
};

}  // namespace video
}  // namespace vexa
