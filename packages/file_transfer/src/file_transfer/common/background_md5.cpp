#include "file_transfer/common/background_md5.h"

#include <system_error>
#include <utility>

#include "kvlog/log.h"

namespace vexa {
namespace transfer {

BackgroundMd5::BackgroundMd5(std::shared_ptr<MD5Calculator> calculator) : calculator_(std::move(calculator)) {}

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
  idle_cv_.wait(lock, [this] { return !busy_; });
  if ((last && !started_) || !StartThread()) {
    lock.unlock();
    calculator_->Update(bytes);
    return;
  }
  slice_ = std::move(bytes);
  busy_ = true;
  lock.unlock();
  work_cv_.notify_one();
}

void BackgroundMd5::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_cv_.wait(lock, [this] { return !busy_; });
}

void BackgroundMd5::Run() {
  kvlog::v3::SetCurrentThreadName("FileMd5");
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_cv_.wait(lock, [this] { return busy_ || stop_; });
    if (busy_) {
      lock.unlock();
      // The slice is this thread's alone until busy_ drops.
      calculator_->Update(slice_);
      lock.lock();
      busy_ = false;
      idle_cv_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

}  // namespace transfer
}  // namespace vexa
