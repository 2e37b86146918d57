#include "bugreport/worker/worker.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "bugreport/log.h"

namespace bugreport {

// Shared with the thread, so a detached thread still finds it after the
// worker is gone.
struct Worker::State {
  std::atomic<bool> running{false};
  std::mutex lock;
  std::condition_variable wake;
  std::deque<Task> queue;
  unsigned generation = 0;  // guarded by lock; a restarted worker retires the old thread
};

namespace {

// The workers' threads still running, for WaitForThreads. Never destroyed:
// a detached thread may end while the process exits.
struct Threads {
  std::mutex lock;
  std::condition_variable ended;
  int running = 0;
};

Threads& LiveThreads() {
  static Threads* threads = new Threads;
  return *threads;
}

}  // namespace

Worker::Worker() : state_(std::make_shared<State>()) {}

Worker::~Worker() {
  if (state_->running.exchange(false)) {
    std::lock_guard<std::mutex> guard(state_->lock);
    ++state_->generation;
  }
  state_->wake.notify_all();
  std::deque<Task> dropped;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    dropped.swap(state_->queue);
  }
}

void Worker::Start() {
  if (state_->running.exchange(true)) {
    BR_LOGE("already running");
    return;
  }
  unsigned generation = 0;
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    generation = ++state_->generation;
  }
  Threads& threads = LiveThreads();
  {
    std::lock_guard<std::mutex> guard(threads.lock);
    ++threads.running;
  }
  try {
    std::thread(&Worker::Run, state_, generation).detach();
  } catch (...) {
    std::lock_guard<std::mutex> guard(threads.lock);
    --threads.running;
    throw;
  }
}

bool Worker::WaitForThreads(std::chrono::milliseconds limit) {
  Threads& threads = LiveThreads();
  std::unique_lock<std::mutex> lock(threads.lock);
  return threads.ended.wait_for(lock, limit, [&] { return threads.running == 0; });
}

void Worker::PushBack(Task task) {
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->queue.push_back(std::move(task));
  }
  state_->wake.notify_one();
}

void Worker::Stop() {
  if (!state_->running.exchange(false)) {
    BR_LOGE("already stop");
    return;
  }
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    ++state_->generation;
  }
  state_->wake.notify_all();
}

void Worker::Run(std::shared_ptr<State> state, unsigned generation) {
  kvlog::v3::SetCurrentThreadName("bugworker");
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(state->lock);
      state->wake.wait(lock, [&] { return state->generation != generation || !state->queue.empty(); });
      if (state->generation != generation) break;
      task = std::move(state->queue.front());
      state->queue.pop_front();
    }
    if (task) task();
  }
  state.reset();
  Threads& threads = LiveThreads();
  std::lock_guard<std::mutex> guard(threads.lock);
  --threads.running;
  threads.ended.notify_all();
}

}  // namespace bugreport
