#include "ovx_http/common/thread_pool/thread_pool.h"

#include <algorithm>
#include <utility>

#include "kvlog/log_fmt.h"
#include "ovx_http/common/task_queue/task_queue.h"
#include "ovx_http/log_tag.h"

namespace ovx_http {

ThreadPool::ThreadPool(uint64_t min, uint64_t max) : min_count(min), max_count(max) {
  if (min_count == 0) {
    KVLOGE(kLogTag, "thread_pool min count must greater than 0");
    min_count = 1;
  }
  if (max_count < min_count) {
    KVLOGE(kLogTag, "thread_pool max_count < min_count, will set min_count");
    max_count = min_count;
  }
  KVLOGI(kLogTag, "thread_pool thread count: [{}, {}]", min_count, max_count);
  for (uint64_t i = 0; i < min; ++i) task_queues.push_back(std::make_shared<TaskQueue>());
}

ThreadPool::~ThreadPool() {
  std::lock_guard<std::mutex> guard(lock_);
  task_queues.clear();
}

void ThreadPool::PushTask(std::function<void()>&& task) {
  // The task is handed over under the pool lock so that no concurrent shrink
  // can stop the chosen queue in between.
  std::lock_guard<std::mutex> guard(lock_);
  UpdateThreadCountLocked();
  task_queues.back()->PushTask(std::move(task));
}

void ThreadPool::UpdateThreadCount() {
  std::lock_guard<std::mutex> guard(lock_);
  UpdateThreadCountLocked();
}

void ThreadPool::UpdateThreadCountLocked() {
  if (task_queues.empty()) {
    KVLOGW(kLogTag, "task_queues is empty");
    task_queues.push_back(std::make_shared<TaskQueue>());
    return;
  }
  // One snapshot of the loads: workers change them while we sort.
  std::vector<std::pair<size_t, std::shared_ptr<TaskQueue>>> loads;
  loads.reserve(task_queues.size());
  for (auto& queue : task_queues) loads.emplace_back(queue->GetTaskSize(), queue);
  std::stable_sort(loads.begin(), loads.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < loads.size(); ++i) task_queues[i] = loads[i].second;

  const size_t n = loads.size();
  const size_t load = loads.back().first;
  if (load > 0 && n < max_count) {
    task_queues.push_back(std::make_shared<TaskQueue>());
    KVLOGI(kLogTag, "add ovx_http woker, new worker size: {} -> {}", n, n + 1);
    return;
  }
  if (n > min_count && load == 0) {
    while (task_queues.size() > min_count) {
      const size_t size = task_queues.size();
      if (loads[size - 1].first > 0) break;
      if (size >= 2 && loads[size - 2].first > 0) break;
      task_queues.pop_back();
    }
    if (task_queues.size() != n) {
      KVLOGI(kLogTag, "remove ovx_http woker, worker size: {} -> {}", n, task_queues.size());
    }
  }
}

}  // namespace ovx_http
