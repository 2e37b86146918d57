#include "usb_interface/thread_post.h"

void ThreadPost::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
  cv_.notify_one();
}

void ThreadPost::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopped_) return;
  running_ = true;
  while (running_) {
    while (running_ && !tasks_.empty()) {
      tasks_.front()();
      tasks_.pop_front();
    }
    if (!running_) break;
    cv_.wait(lock);
  }
}

void ThreadPost::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = false;
  stopped_ = true;
  tasks_.clear();
  cv_.notify_all();
}
