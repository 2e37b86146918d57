#include "utils/thread_pool/thread_pool.h"

#include <sstream>

namespace utils {

ThreadPool::ThreadPool(int min_size, int max_size) : min_size_(min_size), max_size_(max_size) {
  for (int i = 0; i < min_size_; ++i) IncreaseThreadCount();
}

void ThreadPool::IncreaseThreadCount() {
  std::unique_lock<std::mutex> lock(workers_mutex_, std::defer_lock);
  while (!lock.try_lock()) {
    // The destructor holds the lock while it joins, possibly this very thread.
    if (stopping_.load()) return;
    std::this_thread::yield();
  }
  if (stopping_.load()) return;
  workers_.emplace_back([this] { WorkerLoop(); });
  worker_count_.store(static_cast<int>(workers_.size()));
  KVLOGI(kLogTag, "thread pool size {}", workers_.size());
}

void ThreadPool::WorkerLoop() {
  kvlog::v3::SetCurrentThreadName("pool");
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(queue_mutex_);
      if (stop_) return;
      condition_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    ++running_;
    task();
    --running_;
  }
}

ThreadPool::~ThreadPool() {
  KVLOGI(kLogTag, "thread pool join start");
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    stop_ = true;
    stopping_.store(true);
  }
  condition_.notify_all();
  std::lock_guard<std::mutex> lock(workers_mutex_);
  for (auto& worker : workers_) {
    if (!worker.joinable()) continue;
    std::ostringstream id;
    id << worker.get_id();
    KVLOGI(kLogTag, "join thread {} begin", id.str());
    worker.join();
    KVLOGI(kLogTag, "join thread {} begin", id.str());
  }
}

}  // namespace utils
