// A timer on a serial queue, in place of a dispatch timer source: once
// resumed it fires after the start delay, then every period; each firing runs
// the handler as a task on the queue. After Cancel the handler runs no more
// (a firing already queued is skipped). The queue must outlive the timer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/serial_queue.h"

namespace platform {

class TimerSource {
 public:
  explicit TimerSource(SerialQueue& queue);
  ~TimerSource();
  TimerSource(const TimerSource&) = delete;
  TimerSource& operator=(const TimerSource&) = delete;

  void SetTimer(std::chrono::nanoseconds startDelay, std::chrono::nanoseconds period);
  void SetEventHandler(std::function<void()> handler);
  void Resume();
  void Cancel();
  bool IsCancelled() const { return cancelled_->load(); }

  // Test hooks: fire now, as if the period had passed; the second fires
  // every resumed timer on queues of that label and says how many.
  void FireNow();
  static size_t FireAllOnQueue(const std::string& label);

 private:
  void Run();

  SerialQueue& queue_;
  std::chrono::nanoseconds start_delay_{0};
  std::chrono::nanoseconds period_{std::chrono::seconds(1)};
  std::shared_ptr<std::function<void()>> handler_;
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  std::mutex mutex_;
  std::condition_variable cv_;
  bool resumed_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace platform
