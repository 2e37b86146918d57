// Supervisor of the work units. A unit stamps the start time and tag of each
// task it runs in its own slot; the monitor's thread reads the stamps on a
// tick, armed only while tasks run, and reports a task that runs past its
// unit's threshold once. A task that ends in time costs no timer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "vexa/base/spin_lock.h"

namespace vexa {

class Monitor {
 public:
  using Clock = std::chrono::steady_clock;

  struct Config {
    std::chrono::milliseconds threshold{0};
    std::function<void(std::thread::id)> callback;
  };

  class Slot;

  // One running task, kept on the stack of the thread that runs it: watched
  // from construction to destruction.
  class Stamp {
   public:
    Stamp(Slot& slot, const std::string& tag);
    ~Stamp();
    Stamp(const Stamp&) = delete;
    Stamp& operator=(const Stamp&) = delete;

   private:
    friend class Monitor;
    Slot& slot_;
    const std::string& tag_;
    const Clock::time_point start_;
    const std::thread::id id_;
    bool reported_ = false;
    Stamp* prev_ = nullptr;
    Stamp* next_ = nullptr;
  };

  explicit Monitor(const std::string& name);
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  // Used only before the first task; takes no lock on the slot.
  void AddConfig(void* key, std::chrono::milliseconds threshold, std::function<void(std::thread::id)> callback);
  // The slot of key's tasks, made on first use; it may outlive the monitor.
  std::shared_ptr<Slot> GetSlot(void* key);

 private:
  struct Shared;

  void Run(const std::string& name);
  void Arm();
  void Tick();

  std::shared_ptr<asio::io_context> context_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::pair<void*, std::shared_ptr<Slot>>> slots_;
  std::shared_ptr<Shared> shared_;
  asio::steady_timer tick_timer_;
  std::chrono::milliseconds tick_{100};
};

// The running tasks of one unit and its configuration.
class Monitor::Slot {
 public:
  explicit Slot(std::shared_ptr<Monitor::Shared> shared) : shared_(std::move(shared)) {}

 private:
  friend class Monitor;
  // Taken by every task's start and end, and by the tick.
  SpinLock mutex_;
  Stamp* running_ = nullptr;
  // Tasks begun, and the count the last tick saw.
  uint64_t begun_ = 0;
  uint64_t seen_ = 0;
  Config config_;
  std::shared_ptr<Monitor::Shared> shared_;
};

// now + delay, saturating at the largest time point.
std::chrono::steady_clock::time_point SaturatingDeadline(std::chrono::milliseconds delay);

// The flag behind a v1::Timer for a wait on `timer`: when its last owner goes,
// the wait is withdrawn and the captures are dropped then, rather than with
// the control block, which the pending handler keeps alive.
std::shared_ptr<bool> MakeWaitFlag(std::shared_ptr<asio::io_context> context,
                                   std::shared_ptr<asio::steady_timer> timer);

}  // namespace vexa
