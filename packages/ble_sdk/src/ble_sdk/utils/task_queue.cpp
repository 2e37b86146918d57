#include "ble_sdk/utils/task_queue.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <future>
#include <system_error>

#include "ble_sdk/log_tag.h"
#include "kvlog/log_fmt.h"

Life* Life::Default() {
  static Life* life = new Life();
  return life;
}

namespace ble {

thread_local TaskQueue* TaskQueue::thiz_ = nullptr;

struct TaskQueue::Context {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> guard{asio::make_work_guard(io)};
  std::atomic<std::thread::id> thread_id{};
};

TaskQueue::TaskQueue(const std::string& name) : context_(std::make_shared<Context>()) {
  thread_ = std::thread([this, name] { Run(name); });
  Exec([this] { thiz_ = this; });
}

TaskQueue::~TaskQueue() {
  Exec([] { thiz_ = nullptr; });
  context_->guard.reset();
  if (thread_.joinable()) thread_.join();
}

bool TaskQueue::IsCurrent() const { return thiz_ == this; }

void TaskQueue::Run(const std::string& name) {
  context_->thread_id.store(std::this_thread::get_id());
  kvlog::v3::SetCurrentThreadName(name.c_str());
  KVLOGI(kLogTag, "TaskQueue {} is running", name);
  try {
    // asio reports a failing run as a system error.
    context_->io.run();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when {}", e.what());
    throw;
  }
  KVLOGI(kLogTag, "TaskQueue {} exit", name);
}

void TaskQueue::Exec(std::function<void()> f) {
  if (thiz_ == this) {
    f();
    return;
  }
  std::promise<void> done;
  auto future = done.get_future();
  asio::post(context_->io, [&] {
    f();
    done.set_value();
  });
  future.wait();
}

void TaskQueue::Post(Life* life, std::function<void()> f) {
  if (life == nullptr) life = Life::Default();
  asio::post(context_->io, life->Guard(std::move(f)));
}

TaskQueue::Timer TaskQueue::PostDelayed(Life* life, std::chrono::milliseconds delay, std::function<void()> f) {
  if (life == nullptr) life = Life::Default();
  auto task = life->Guard(std::move(f));
  auto timer = std::make_shared<asio::steady_timer>(context_->io);
  const auto now = std::chrono::steady_clock::now();
  const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::time_point::max() - now);
  timer->expires_at(delay >= room ? std::chrono::steady_clock::time_point::max() : now + delay);
  // Set by the handle's deleter: a task whose expiry is already queued when
  // its last handle goes is skipped too.
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  std::weak_ptr<Context> context = context_;
  // Only the wait owns the timer: it must go with the I/O context, never
  // after it, whenever the last handle is dropped.
  std::weak_ptr<asio::steady_timer> weak_timer = timer;
  Timer handle(new bool(true), [weak_timer, cancelled, context](bool* flag) {
    cancelled->store(true);
    delete flag;
    auto ctx = context.lock();
    if (!ctx) return;
    // asio timers are not thread-safe: cancel on the queue thread.
    auto cancel = [weak_timer] {
      if (auto t = weak_timer.lock()) t->cancel();
    };
    if (ctx->thread_id.load() == std::this_thread::get_id()) {
      cancel();
    } else {
      asio::post(ctx->io, cancel);
    }
  });
  std::weak_ptr<bool> weak = handle;
  timer->async_wait([timer, task = std::move(task), weak, cancelled](const std::error_code& ec) mutable {
    if (ec) {
      KVLOGT(kLogTag, "Timer error {},{}", ec.value(), ec.message());
      return;
    }
    if (cancelled->load()) return;
    if (auto flag = weak.lock()) *flag = false;
    task();
  });
  return handle;
}

}  // namespace ble
