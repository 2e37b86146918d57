// A worker that runs posted tasks one at a time, in posting order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class ThreadPost {
 public:
  // Queues a task and wakes the worker.
  void Post(std::function<void()> task);
  // The worker loop; returns after Stop. Tasks run with the mutex held, so a
  // task must not post to its own worker.
  void Run();
  // Ends Run; queued tasks are dropped without running.
  void Stop();

 private:
  std::atomic<bool> running_{false};
  bool stopped_ = false;  // guarded by mutex_; a Stop before Run still ends it
  std::deque<std::function<void()>> tasks_;
  std::mutex mutex_;
  std::condition_variable cv_;
};
