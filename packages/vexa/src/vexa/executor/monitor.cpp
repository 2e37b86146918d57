#include "vexa/executor/monitor.h"

#include <cstdlib>
#include <exception>

#include <asio/steady_timer.hpp>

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

Monitor::Monitor(const std::string& name)
    : context_(std::make_shared<asio::io_context>()), guard_(asio::make_work_guard(*context_)) {
  thread_ = std::thread([this, name] { Run(name); });
}

Monitor::~Monitor() {
  guard_.reset();
  context_->stop();
  if (thread_.joinable()) thread_.join();
}

void Monitor::AddConfig(void* key, std::chrono::milliseconds threshold,
                        std::function<void(std::thread::id)> callback) {
  Config& entry = configs_[key];
  entry.threshold = threshold;
  entry.callback = std::move(callback);
}

v1::Timer Monitor::Watch(void* key, const std::string& tag) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto context = context_;
  auto timer = std::make_shared<asio::steady_timer>(*context);
  std::shared_ptr<bool> flag = MakeWaitFlag(context, timer);
  const Config& entry = configs_[key];
  timer->expires_at(SaturatingDeadline(entry.threshold));
  timer->async_wait([tag, threshold = entry.threshold, callback = entry.callback, id = std::this_thread::get_id(),
                     weak = std::weak_ptr<bool>(flag)](const std::error_code& ec) {
    if (ec && ec != asio::error::operation_aborted) {
      KVLOGI("VEXA", "Error[{}] when timer async_wait: {}", ec.value(), ec.message());
      return;
    }
    v1::Timer watch(weak.lock());
    if (!watch.Expire()) return;
    KVLOGW("VEXA", "Task from [{}] is not complete in {} ms, maybe stuck", tag, threshold.count());
    if (std::getenv("VEXA_ABORT_WHEN_BLOCK") != nullptr) {
      KVLOGC("VEXA", "VEXA_ABORT_WHEN_BLOCK env is set, terminate");
      kvlog::v3::Flush();
      std::terminate();
    }
    if (callback) callback(id);
  });
  return v1::Timer(std::move(flag));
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
