#include "platform/serial_queue.h"

#include "kvlog/log.h"

namespace platform {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), state_(std::make_shared<State>()) {
  thread_ = std::thread(&SerialQueue::Run, state_, label_);
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->closing = true;
  }
  state_->cv.notify_all();
  if (IsCurrent()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void SerialQueue::Async(std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->tasks.push_back(std::move(task));
  }
  state_->cv.notify_one();
}

void SerialQueue::Sync(const std::function<void()>& task) {
  if (!task) return;
  if (IsCurrent()) {
    task();
    return;
  }
  std::mutex done_mutex;
  std::condition_variable done_cv;
  bool done = false;
  Async([&] {
    task();
    std::lock_guard<std::mutex> lock(done_mutex);
    done = true;
    done_cv.notify_one();
  });
  std::unique_lock<std::mutex> lock(done_mutex);
  done_cv.wait(lock, [&] { return done; });
}

bool SerialQueue::IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void SerialQueue::ServeFor(std::chrono::milliseconds duration) {
  if (!IsCurrent()) return;
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(state_->mutex);
      if (!state_->cv.wait_until(lock, deadline, [&] { return !state_->tasks.empty(); })) return;
      task = std::move(state_->tasks.front());
      state_->tasks.pop_front();
    }
    task();
  }
}

void SerialQueue::Run(std::shared_ptr<State> state, std::string label) {
  if (!label.empty()) kvlog::v3::SetCurrentThreadName(label.c_str());
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(state->mutex);
      state->cv.wait(lock, [&] { return state->closing || !state->tasks.empty(); });
      if (state->tasks.empty()) return;
      task = std::move(state->tasks.front());
      state->tasks.pop_front();
    }
    task();
  }
}

}  // namespace platform
