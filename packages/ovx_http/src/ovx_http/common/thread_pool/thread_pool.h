// Between min_count and max_count task queues; a task goes to the least
// loaded queue, a queue is added when all are busy and idle ones are removed
// down to min_count.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ovx_http {

class TaskQueue;

class ThreadPool {
 public:
  ThreadPool(uint64_t min, uint64_t max);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void PushTask(std::function<void()>&& task);
  void UpdateThreadCount();

 private:
  void UpdateThreadCountLocked();

  uint64_t min_count;
  uint64_t max_count;
  std::mutex lock_;
  std::vector<std::shared_ptr<TaskQueue>> task_queues;
};

}  // namespace ovx_http
