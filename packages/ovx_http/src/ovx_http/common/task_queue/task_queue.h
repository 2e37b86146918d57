// One worker thread and a first-in-first-out list of tasks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ovx_http {

class TaskQueue {
 public:
  using Task = std::function<void()>;

  TaskQueue();
  // Stops the worker without waiting: a running task finishes in the
  // background, waiting tasks are dropped.
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  // The task's captures are destroyed after it counts as finished.
  void PushTask(Task&& task);
  // Waiting tasks plus the running one.
  size_t GetTaskSize();

 private:
  // Shared with the worker, which may outlive the queue object.
  struct State {
    std::atomic<bool> running{true};
    std::atomic<int32_t> running_task_count_{0};
    std::mutex lock;
    std::condition_variable wake_up;
    std::deque<Task> tasks;
  };

  static void Run(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace ovx_http
