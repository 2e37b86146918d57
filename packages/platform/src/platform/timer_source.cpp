#include "platform/timer_source.h"

#include <set>

namespace platform {

namespace {
std::mutex g_timers_mutex;
std::set<TimerSource*>& Timers() {
  static auto* timers = new std::set<TimerSource*>();
  return *timers;
}
}  // namespace

TimerSource::TimerSource(SerialQueue& queue) : queue_(queue) {
  std::lock_guard<std::mutex> lock(g_timers_mutex);
  Timers().insert(this);
}

TimerSource::~TimerSource() {
  {
    std::lock_guard<std::mutex> lock(g_timers_mutex);
    Timers().erase(this);
  }
  Cancel();
}

void TimerSource::SetTimer(std::chrono::nanoseconds startDelay, std::chrono::nanoseconds period) {
  std::lock_guard<std::mutex> lock(mutex_);
  start_delay_ = startDelay;
  period_ = period.count() > 0 ? period : std::chrono::nanoseconds(1);
}

void TimerSource::SetEventHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::make_shared<std::function<void()>>(std::move(handler));
}

void TimerSource::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (resumed_ || cancelled_->load()) return;
  resumed_ = true;
  thread_ = std::thread(&TimerSource::Run, this);
}

void TimerSource::Cancel() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_->store(true);
    stop_ = true;
    thread = std::move(thread_);
  }
  cv_.notify_all();
  if (thread.joinable()) thread.join();
}

void TimerSource::FireNow() {
  std::shared_ptr<std::function<void()>> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!resumed_ || cancelled_->load()) return;
    handler = handler_;
  }
  if (!handler) return;
  auto cancelled = cancelled_;
  queue_.Async([handler, cancelled] {
    if (!cancelled->load()) (*handler)();
  });
}

size_t TimerSource::FireAllOnQueue(const std::string& label) {
  std::lock_guard<std::mutex> lock(g_timers_mutex);
  size_t fired = 0;
  for (TimerSource* timer : Timers()) {
    if (timer->queue_.label() != label) continue;
    bool live;
    {
      std::lock_guard<std::mutex> timer_lock(timer->mutex_);
      live = timer->resumed_ && !timer->cancelled_->load();
    }
    if (!live) continue;
    timer->FireNow();
    ++fired;
  }
  return fired;
}

void TimerSource::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  auto next = std::chrono::steady_clock::now() + start_delay_;
  while (!stop_) {
    if (cv_.wait_until(lock, next, [&] { return stop_; })) break;
    auto handler = handler_;
    auto cancelled = cancelled_;
    if (handler) {
      queue_.Async([handler, cancelled] {
        if (!cancelled->load()) (*handler)();
      });
    }
    next += period_;
  }
}

}  // namespace platform
