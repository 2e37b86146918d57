#include "vexa/executor/work_unit.h"

#include <atomic>
#include <future>
#include <list>
#include <mutex>
#include <utility>

#include <sched.h>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/executor/monitor.h"

namespace vexa {

struct WorkUnit::State {
  std::mutex mutex;
  std::thread current;
  // Kept while the destructor joins, so late tasks still run in place.
  // Written under mutex; read without it, so asking costs no lock.
  std::atomic<std::thread::id> current_id{std::thread::id()};
  // Threads declared blocked that are still inside their task.
  std::list<std::pair<std::thread::id, std::thread>> blocked;
  // The size of blocked, readable without the mutex.
  std::atomic<size_t> blocked_count{0};
  bool alive = true;
  // Set once the unit is being destroyed: its threads no longer spin.
  std::atomic<bool> ending{false};
  // Where the unit's running tasks are stamped for the monitor.
  std::shared_ptr<Monitor::Slot> slot;
};

namespace {

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

WorkUnit::WorkUnit(Monitor& monitor, const std::string& name, int limit, std::chrono::milliseconds replacement_delay,
                   std::chrono::microseconds spin)
    : monitor_(monitor),
      name_(name),
      limit_(limit),
      replacement_delay_(replacement_delay),
      spin_(spin),
      context_(std::make_shared<asio::io_context>()),
      guard_(asio::make_work_guard(*context_)),
      state_(std::make_shared<State>()) {
  state_->slot = monitor_.GetSlot(this);
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->current = std::thread([this, name] { Run(name); });
  state_->current_id = state_->current.get_id();
}

WorkUnit::~WorkUnit() {
  state_->ending.store(true);
  guard_.reset();
  std::thread current;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->alive = false;
    for (auto& entry : state_->blocked) {
      if (entry.second.joinable()) entry.second.detach();
    }
    if (!state_->blocked.empty()) KVLOGC("VEXA", "Some threads blocked when exit");
    current = std::move(state_->current);
  }
  if (!current.joinable()) return;
  if (current.get_id() == std::this_thread::get_id()) {
    // The thread goes on with its task; after it, it touches only the
    // shared state and its own copy of the io_context.
    KVLOGW("VEXA", "Destruct in vexa thread, maybe crash.");
    context_->stop();
    current.detach();
  } else {
    current.join();
  }
}

asio::io_context& WorkUnit::GetAsioContext() { return *context_; }

bool WorkUnit::IsCurrentThread() const { return state_->current_id.load() == std::this_thread::get_id(); }

void WorkUnit::Exec(const std::string& tag, std::function<void()> task) {
  if (IsCurrentThread()) {
    ExecHere(tag, task);
    return;
  }
  auto promise = std::make_shared<std::promise<void>>();
  std::future<void> done = promise->get_future();
  Post(tag, [task = std::move(task), promise] {
    try {
      task();
      promise->set_value();
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  done.get();
}

void WorkUnit::ExecHere(const std::string& tag, const std::function<void()>& task) {
  // The task may destroy this unit: afterwards only locals are used.
  std::shared_ptr<State> state = state_;
  auto is_blocked = [&state] {
    if (state->blocked_count.load() == 0) return false;
    std::lock_guard<std::mutex> lock(state->mutex);
    const auto self = std::this_thread::get_id();
    for (const auto& entry : state->blocked) {
      if (entry.first == self) return true;
    }
    return false;
  };
  try {
    Monitor::Stamp stamp(*state->slot, tag);
    task();
  } catch (...) {
    if (is_blocked()) {
      KVLOGE("VEXA", "Task from [{}] throw exception: {}", tag, CurrentExceptionText());
      throw ThreadBlockedException(tag);
    }
    throw;
  }
  if (is_blocked()) throw ThreadBlockedException(tag);
}

void WorkUnit::RunQueued(const std::string& tag, const std::function<void()>& task) {
  try {
    ExecHere(tag, task);
  } catch (const ThreadBlockedException&) {
    throw;
  } catch (...) {
    // A queued task has no caller to take its exception; the loop goes on.
    KVLOGE("VEXA", "Task from [{}] throw exception: {}", tag, CurrentExceptionText());
  }
}

void WorkUnit::Post(const std::string& tag, std::function<void()> task) {
  // The task may end the unit before post returns here; keep the loop alive.
  std::shared_ptr<asio::io_context> context = context_;
  asio::post(*context, [this, tag, task = std::move(task)] { RunQueued(tag, task); });
}

v1::Timer WorkUnit::Delay(const std::string& tag, std::chrono::milliseconds delay, std::function<void()> task) {
  auto context = context_;
  auto timer = std::make_shared<asio::steady_timer>(*context);
  std::shared_ptr<bool> flag = MakeWaitFlag(context, timer);
  timer->expires_at(SaturatingDeadline(delay));
  timer->async_wait([this, tag, task = std::move(task), weak = std::weak_ptr<bool>(flag)](const std::error_code& ec) {
    if (ec && ec != asio::error::operation_aborted) {
      KVLOGI("VEXA", "Timer error {},{}", ec.value(), ec.message());
      return;
    }
    v1::Timer fire(weak.lock());
    if (!fire.Expire()) return;
    RunQueued(tag, task);
  });
  return v1::Timer(std::move(flag));
}

void WorkUnit::OnBlocked(const std::thread::id& /*id*/) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!state_->alive) return;
  // The current thread is the one whose task the watch covered.
  state_->blocked.emplace_back(state_->current_id.load(), std::move(state_->current));
  state_->blocked_count.store(state_->blocked.size());
  state_->current_id = std::thread::id();
  if (static_cast<long long>(state_->blocked.size()) >= limit_) return;
  const std::string name = fmt::format("{} {}", name_, started_.load());
  auto ready = std::make_shared<std::promise<void>>();
  const auto delay = replacement_delay_;
  state_->current = std::thread([this, name, ready, delay] {
    std::this_thread::sleep_for(delay);
    ready->get_future().wait();
    Run(name);
  });
  state_->current_id = state_->current.get_id();
  ready->set_value();
}

void WorkUnit::RunLoop(asio::io_context& context, std::chrono::microseconds spin, const std::atomic<bool>& ending) {
  if (spin.count() <= 0) {
    context.run();
    return;
  }
  // A thread that polls is not asleep in the reactor, so a post from another
  // thread neither interrupts the reactor nor waits for this thread to wake.
  using Clock = std::chrono::steady_clock;
  for (;;) {
    if (context.poll() > 0) continue;
    bool more = false;
    for (const auto until = Clock::now() + spin; !more && !ending.load() && Clock::now() < until;) {
      more = context.poll_one() > 0;
      // Gives way to a thread this one may have just woken on its CPU.
      if (!more) sched_yield();
    }
    // Stopped, or out of work: as run() returns.
    if (!more && context.run_one() == 0) return;
  }
}

void WorkUnit::Run(const std::string& name) {
  kvlog::v3::SetCurrentThreadName(name.c_str());
  started_.fetch_add(1);
  KVLOGI("VEXA", "Executor {} is running", name);
  // Copies: the unit may be destroyed while this thread is still inside a task.
  std::shared_ptr<asio::io_context> context = context_;
  std::shared_ptr<State> state = state_;
  const auto spin = spin_;
  if (context->stopped()) context->restart();
  for (;;) {
    try {
      RunLoop(*context, spin, state->ending);
      break;
    } catch (const ThreadBlockedException& e) {
      size_t others = 0;
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        others = state->blocked.empty() ? 0 : state->blocked.size() - 1;
      }
      KVLOGE("VEXA", "{}, current thread will exit, blocked threads count = {}", e.what(), others);
      bool alive = false;
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        alive = state->alive;
        const auto self = std::this_thread::get_id();
        for (auto it = state->blocked.begin(); it != state->blocked.end(); ++it) {
          if (it->first == self) {
            if (it->second.joinable()) it->second.detach();
            state->blocked.erase(it);
            state->blocked_count.store(state->blocked.size());
            break;
          }
        }
      }
      if (alive) KVLOGI("VEXA", "Executor {} exit", name);
      return;
    } catch (const std::exception& e) {
      KVLOGE("VEXA", "Executor {} event loop error: {}", name, e.what());
    } catch (...) {
      KVLOGE("VEXA", "Executor {} event loop error: unknown exception", name);
    }
    if (context->stopped()) break;
  }
  KVLOGI("VEXA", "Executor {} exit", name);
}

}  // namespace vexa
