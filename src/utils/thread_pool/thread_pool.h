// A resizable pool of workers with one task queue: it starts with the
// minimum, adds a worker whenever every worker is busy (up to the maximum)
// and never shrinks. Destroy it from a thread that is not one of its workers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace utils {

class ThreadPool {
 public:
  ThreadPool(int min_size, int max_size);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Throws std::runtime_error "enqueue on stopped ThreadPool" once the
  // destruction has begun. A task's result or exception reaches the future.
  template <class F, class... Args>
  auto enqueue(F&& f, Args&&... args) -> std::future<std::invoke_result_t<F, Args...>> {
    using Result = std::invoke_result_t<F, Args...>;
    auto task = std::make_shared<std::packaged_task<Result()>>(
        std::bind(std::forward<F>(f), std::forward<Args>(args)...));
    const int size = worker_count_.load();
    const int running = running_.load();
    KVLOGI(kLogTag, "thread pool cur size {}, running task size {},min size {}, max size {}", size, running,
           min_size_, max_size_);
    if (running >= size && size < max_size_) {
      IncreaseThreadCount();
      KVLOGW(kLogTag, "thread pool increase");
    }
    std::future<Result> result = task->get_future();
    {
      std::unique_lock<std::mutex> lock(queue_mutex_);
      if (stop_) throw std::runtime_error("enqueue on stopped ThreadPool");
      tasks_.emplace_back([task]() { (*task)(); });
    }
    condition_.notify_one();
    return result;
  }

  // Adds one worker; none once the destruction has begun.
  void IncreaseThreadCount();

 private:
  void WorkerLoop();

  const int min_size_;
  const int max_size_;
  std::atomic<int> running_{0};
  std::mutex workers_mutex_;
  std::vector<std::thread> workers_;
  // The size of workers_, readable without its mutex.
  std::atomic<int> worker_count_{0};
  std::deque<std::function<void()>> tasks_;
  std::mutex queue_mutex_;
  std::condition_variable condition_;
  bool stop_ = false;
  // Set with stop_; a worker that grows the pool while it is being joined
  // must not wait for the joining destructor.
  std::atomic<bool> stopping_{false};
};

}  // namespace utils
