#include "platform/read_source.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "kvlog/log.h"

namespace platform {

struct ReadSource::State {
  int fd = -1;
  std::shared_ptr<SerialQueue> queue;
  std::function<void()> event_handler;
  std::function<void()> cancel_handler;
  std::atomic<bool> cancelled{false};
  bool resumed = false;
  uint64_t key = 0;
};

namespace {

// One thread waits on every resumed source (as libdispatch's manager does) and
// queues their event handlers. Each source is armed one-shot and re-armed
// after its handler returns, so handler runs never overlap.
class SourceMonitor {
 public:
  static SourceMonitor& Get() {
    static SourceMonitor monitor;
    return monitor;
  }

  void Add(const std::shared_ptr<ReadSource::State>& state) {
    std::lock_guard<std::mutex> lock(mutex_);
    state->key = next_key_++;
    sources_[state->key] = state;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT;
    ev.data.u64 = state->key;
    epoll_ctl(epfd_, EPOLL_CTL_ADD, state->fd, &ev);
  }

  void Rearm(const std::shared_ptr<ReadSource::State>& state) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!sources_.count(state->key)) return;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT;
    ev.data.u64 = state->key;
    epoll_ctl(epfd_, EPOLL_CTL_MOD, state->fd, &ev);
  }

  void Remove(const std::shared_ptr<ReadSource::State>& state) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (sources_.erase(state->key)) epoll_ctl(epfd_, EPOLL_CTL_DEL, state->fd, nullptr);
  }

 private:
  SourceMonitor() {
    epfd_ = epoll_create1(EPOLL_CLOEXEC);
    wakefd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;
    epoll_ctl(epfd_, EPOLL_CTL_ADD, wakefd_, &ev);
    // The thread names itself (which may build the logger) before the
    // monitor counts as constructed, so the logger outlives the monitor.
    std::promise<void> named;
    auto ready = named.get_future();
    thread_ = std::thread([this, &named] {
      kvlog::v3::SetCurrentThreadName("ReadSourceMonitor");
      named.set_value();
      Run();
    });
    ready.wait();
  }
  ~SourceMonitor() {
    stop_ = true;
    uint64_t one = 1;
    (void)!write(wakefd_, &one, sizeof(one));
    if (thread_.joinable()) thread_.join();
    close(wakefd_);
    close(epfd_);
  }

  void Run() {
    epoll_event events[32];
    while (!stop_) {
      int n = epoll_wait(epfd_, events, 32, -1);
      for (int i = 0; i < n; ++i) {
        uint64_t key = events[i].data.u64;
        if (key == 0) continue;
        std::shared_ptr<ReadSource::State> state;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          auto it = sources_.find(key);
          if (it == sources_.end()) continue;
          state = it->second;
        }
        state->queue->Async([state] {
          if (state->cancelled.load()) return;
          if (state->event_handler) state->event_handler();
          if (!state->cancelled.load()) SourceMonitor::Get().Rearm(state);
        });
      }
    }
  }

  std::mutex mutex_;
  int epfd_ = -1;
  int wakefd_ = -1;
  std::atomic<bool> stop_{false};
  uint64_t next_key_ = 1;
  std::unordered_map<uint64_t, std::shared_ptr<ReadSource::State>> sources_;
  std::thread thread_;
};

}  // namespace

ReadSource::ReadSource(int fd, std::shared_ptr<SerialQueue> queue) : state_(std::make_shared<State>()) {
  state_->fd = fd;
  state_->queue = std::move(queue);
  SourceMonitor::Get();
}

ReadSource::~ReadSource() { Cancel(); }

void ReadSource::SetEventHandler(std::function<void()> handler) { state_->event_handler = std::move(handler); }

void ReadSource::SetCancelHandler(std::function<void()> handler) { state_->cancel_handler = std::move(handler); }

void ReadSource::Resume() {
  if (state_->resumed || state_->cancelled.load()) return;
  state_->resumed = true;
  SourceMonitor::Get().Add(state_);
}

void ReadSource::Cancel() {
  if (state_->cancelled.exchange(true)) return;
  SourceMonitor::Get().Remove(state_);
  auto state = state_;
  state->queue->Async([state] {
    if (state->cancel_handler) state->cancel_handler();
    state->cancel_handler = nullptr;
    state->event_handler = nullptr;
  });
}

bool ReadSource::IsCancelled() const { return state_->cancelled.load(); }

}  // namespace platform
