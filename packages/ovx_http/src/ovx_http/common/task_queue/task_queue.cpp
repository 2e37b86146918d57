#include "ovx_http/common/task_queue/task_queue.h"

#include <chrono>

#include "kvlog/log_fmt.h"
#include "ovx_http/log_tag.h"

namespace ovx_http {

TaskQueue::TaskQueue() : state_(std::make_shared<State>()) {
  worker_ = std::thread(&TaskQueue::Run, state_);
}

TaskQueue::~TaskQueue() {
  {
    // Under the lock, so a worker about to wait cannot miss the wake-up.
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->running = false;
    state_->wake_up.notify_all();
  }
  if (worker_.joinable()) worker_.detach();
}

void TaskQueue::PushTask(Task&& task) {
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->tasks.push_back(std::move(task));
  state_->wake_up.notify_one();
}

size_t TaskQueue::GetTaskSize() {
  size_t waiting = 0;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    waiting = state_->tasks.size();
  }
  const int32_t running = state_->running_task_count_.load();
  return waiting + (running > 0 ? static_cast<size_t>(running) : 0);
}

void TaskQueue::Run(std::shared_ptr<State> state) {
  kvlog::v3::SetCurrentThreadName("ovxHttpTask");
  while (state->running) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(state->lock);
      state->wake_up.wait(lock, [&] { return !state->running || !state->tasks.empty(); });
      if (!state->running || state->tasks.empty()) break;
      task = std::move(state->tasks.front());
      state->tasks.pop_front();
      ++state->running_task_count_;
    }
    if (task) {
      const auto start = std::chrono::steady_clock::now();
      task();
      const auto cost =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      if (cost > 10000) KVLOGI(kLogTag, "run task cost: {}ms", cost);
    }
    const int32_t count = state->running_task_count_.load();
    if (count < 1) {
      KVLOGE(kLogTag, "running_task_count_ size is {}", count);
      state->running_task_count_ = 0;
    } else {
      --state->running_task_count_;
    }
    // Captures are released only once the task counts as finished, so a
    // result handed over from a capture's destructor never finds this queue
    // still busy.
    task = nullptr;
  }
}

}  // namespace ovx_http
