#include "vexa/executor/monitor.h"

#include <cstdlib>
#include <exception>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <algorithm>

#include "kvlog/log_fmt.h"

namespace vexa {

std::chrono::steady_clock::time_point SaturatingDeadline(std::chrono::milliseconds delay) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  if (delay <= std::chrono::milliseconds::zero()) return now;
  const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
  if (delay >= room) return Clock::time_point::max();
  return now + std::chrono::duration_cast<Clock::duration>(delay);
}

std::shared_ptr<bool> MakeWaitFlag(std::shared_ptr<asio::io_context> context,
                                   std::shared_ptr<asio::steady_timer> timer) {
  return std::shared_ptr<bool>(new bool(true), [context, timer](bool* p) mutable {
    delete p;
    timer->cancel();
    timer.reset();
    context.reset();
  });
}

// What the slots share with the monitor; a slot keeps it after the monitor
// has gone, when a posted wake-up is simply never run.
struct Monitor::Shared {
  std::shared_ptr<asio::io_context> context;
  // No tick armed: the next task to start arms one.
  std::atomic<bool> idle{true};
  Monitor* monitor = nullptr;
};

Monitor::Stamp::Stamp(Slot& slot, const std::string& tag)
    : slot_(slot), tag_(tag), start_(Clock::now()), id_(std::this_thread::get_id()) {
  {
    std::lock_guard<SpinLock> lock(slot_.mutex_);
    next_ = slot_.running_;
    if (next_ != nullptr) next_->prev_ = this;
    slot_.running_ = this;
    ++slot_.begun_;
  }
  Shared& shared = *slot_.shared_;
  if (shared.idle.load() && shared.idle.exchange(false)) {
    asio::post(*shared.context, [monitor = shared.monitor] { monitor->Arm(); });
  }
}

Monitor::Stamp::~Stamp() {
  std::lock_guard<SpinLock> lock(slot_.mutex_);
  if (prev_ != nullptr) {
    prev_->next_ = next_;
  } else {
    slot_.running_ = next_;
  }
  if (next_ != nullptr) next_->prev_ = prev_;
}

Monitor::Monitor(const std::string& name)
    : context_(std::make_shared<asio::io_context>()),
      guard_(asio::make_work_guard(*context_)),
      shared_(std::make_shared<Shared>()),
      tick_timer_(*context_) {
  shared_->context = context_;
  shared_->monitor = this;
  thread_ = std::thread([this, name] { Run(name); });
}

Monitor::~Monitor() {
  guard_.reset();
  context_->stop();
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<Monitor::Slot> Monitor::GetSlot(void* key) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : slots_) {
    if (entry.first == key) return entry.second;
  }
  slots_.emplace_back(key, std::make_shared<Slot>(shared_));
  return slots_.back().second;
}

void Monitor::AddConfig(void* key, std::chrono::milliseconds threshold, std::function<void(std::thread::id)> callback) {
  std::shared_ptr<Slot> slot = GetSlot(key);
  slot->config_.threshold = threshold;
  slot->config_.callback = std::move(callback);
  // A tenth of the shortest threshold, so a report comes at most that late.
  const auto tick = std::clamp<std::chrono::milliseconds>(threshold / 10, std::chrono::milliseconds(1),
                                                          std::chrono::milliseconds(100));
  tick_ = std::min(tick_, tick);
}

void Monitor::Arm() {
  tick_timer_.expires_after(tick_);
  tick_timer_.async_wait([this](const std::error_code& ec) {
    if (ec == asio::error::operation_aborted) return;
    if (ec) KVLOGI("VEXA", "Error[{}] when timer async_wait: {}", ec.value(), ec.message());
    Tick();
  });
}

void Monitor::Tick() {
  struct Report {
    std::string tag;
    std::chrono::milliseconds threshold;
    std::function<void(std::thread::id)> callback;
    std::thread::id id;
  };
  // Idle first: a task that starts after its slot was read arms the next tick.
  shared_->idle.store(true);
  const Clock::time_point now = Clock::now();
  bool busy = false;
  std::vector<Report> reports;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : slots_) {
      Slot& slot = *entry.second;
      std::lock_guard<SpinLock> slot_lock(slot.mutex_);
      if (slot.running_ != nullptr || slot.begun_ != slot.seen_) busy = true;
      slot.seen_ = slot.begun_;
      for (Stamp* stamp = slot.running_; stamp != nullptr; stamp = stamp->next_) {
        if (stamp->reported_ || now - stamp->start_ < slot.config_.threshold) continue;
        // Reported once; the task's end no longer counts as in time.
        stamp->reported_ = true;
        reports.push_back({stamp->tag_, slot.config_.threshold, slot.config_.callback, stamp->id_});
      }
    }
  }
  for (const Report& report : reports) {
    KVLOGW("VEXA", "Task from [{}] is not complete in {} ms, maybe stuck", report.tag, report.threshold.count());
    if (std::getenv("VEXA_ABORT_WHEN_BLOCK") != nullptr) {
      KVLOGC("VEXA", "VEXA_ABORT_WHEN_BLOCK env is set, terminate");
      kvlog::v3::Flush();
      std::terminate();
    }
    if (report.callback) report.callback(report.id);
  }
  if (busy && shared_->idle.exchange(false)) Arm();
}

void Monitor::Run(const std::string& name) {
  kvlog::v3::SetCurrentThreadName(name.c_str());
  KVLOGI("VEXA", "supervisor worker is running...");
  auto context = context_;
  for (;;) {
    try {
      context->run();
      break;
    } catch (const std::exception& e) {
      KVLOGE("VEXA", "supervisor worker error: {}", e.what());
    } catch (...) {
      KVLOGE("VEXA", "supervisor worker error: unknown exception");
    }
    if (context->stopped()) break;
  }
  KVLOGI("VEXA", "supervisor worker stopped");
}

}  // namespace vexa
