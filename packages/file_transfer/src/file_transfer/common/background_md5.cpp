#include "file_transfer/common/background_md5.h"

#include <system_error>
#include <utility>

#include "kvlog/log.h"

namespace vexa {
namespace transfer {

BackgroundMd5::BackgroundMd5(std::shared_ptr<MD5Calculator> calculator, size_t depth)
    : calculator_(std::move(calculator)), depth_(depth == 0 ? 1 : depth) {}

BackgroundMd5::~BackgroundMd5() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_cv_.notify_one();
  if (thread_.joinable()) thread_.join();
}

bool BackgroundMd5::StartThread() {
  if (started_) return thread_.joinable();
  started_ = true;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had: every slice is digested in place.
    return false;
  }
  return true;
}

void BackgroundMd5::Update(std::vector<uint8_t>&& bytes, bool last) {
  if (bytes.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  // A lone last slice, or no thread to be had: nothing was ever queued, so
  // digesting in place keeps the order.
  if ((last && !started_) || !StartThread()) {
    lock.unlock();
    calculator_->Update(bytes);
    return;
  }
  idle_cv_.wait(lock, [this] { return queue_.size() < depth_; });
  // The thread sleeps only with nothing queued and nothing in hand.
  const bool wake = queue_.empty() && !busy_;
  queue_.push_back(std::move(bytes));
  lock.unlock();
  if (wake) work_cv_.notify_one();
}

void BackgroundMd5::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_cv_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void BackgroundMd5::Run() {
  kvlog::v3::SetCurrentThreadName("FileMd5");
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_cv_.wait(lock, [this] { return !queue_.empty() || stop_; });
    // Every slice given is fed before the thread ends.
    if (queue_.empty()) return;
    std::vector<uint8_t> slice = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    // The slice is this thread's alone.
    calculator_->Update(slice);
    lock.lock();
    busy_ = false;
    idle_cv_.notify_all();
  }
}

}  // namespace transfer
}  // namespace vexa
