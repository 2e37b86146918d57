// A running flag that queued work and background threads can still read
// after its owner is gone.
#pragma once

#include <atomic>
#include <memory>

namespace tracking {

class RunningStatus {
 public:
  RunningStatus() : running_(std::make_shared<std::atomic<bool>>(false)) {}

  void SetRunning(bool running) { running_->store(running); }
  bool IsRunning() const { return running_->load(); }
  std::shared_ptr<std::atomic<bool>> GetRunningRef() const { return running_; }

 private:
  std::shared_ptr<std::atomic<bool>> running_;
};

}  // namespace tracking
