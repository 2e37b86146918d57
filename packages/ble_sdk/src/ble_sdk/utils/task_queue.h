// One named thread that runs posted tasks in order, runs functions for other
// threads synchronously, and runs delayed tasks that their handles cancel.
// Life makes posted work harmless once its owner is gone.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace asio {
class io_context;
}

class Life {
 public:
  Life() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Life() = default;
  Life(const Life&) = delete;
  Life& operator=(const Life&) = delete;

  // The callable, called only while this Life exists.
  template <typename F>
  auto Guard(F&& f) {
    return [weak = std::weak_ptr<bool>(alive_), f = std::forward<F>(f)](auto&&... args) mutable {
      if (weak.lock()) f(std::forward<decltype(args)>(args)...);
    };
  }

  // For work posted without an owner; lives until exit.
  static Life* Default();

 private:
  std::shared_ptr<bool> alive_;
};

namespace ble {

class TaskQueue {
 public:
  // Shared by the copies of one delayed task's handle: true until the task
  // has run. Dropping the last copy cancels the task.
  using Timer = std::shared_ptr<bool>;

  explicit TaskQueue(const std::string& name);
  // Waits for every posted task and every delayed task whose handle is held.
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  // Runs f on the queue thread and returns when it has run; inline there.
  void Exec(std::function<void()> f);
  void Post(Life* life, std::function<void()> f);
  Timer PostDelayed(Life* life, std::chrono::milliseconds delay, std::function<void()> f);
  bool IsCurrent() const;

 private:
  void Run(const std::string& name);

  struct Context;
  std::shared_ptr<Context> context_;
  std::thread thread_;
  static thread_local TaskQueue* thiz_;
};

}  // namespace ble
