// A serial task queue with a thread of its own, in place of a libdispatch
// serial queue: tasks run one at a time, in submission order. Destruction
// runs the tasks already queued, then joins the thread (from one of its own
// tasks it lets the thread finish them on its own instead).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class SerialQueue {
 public:
  // The label, when given, names the queue's thread.
  explicit SerialQueue(std::string label = "");
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const std::string& label() const { return label_; }
  // Queues the task and returns.
  void Async(std::function<void()> task);
  // Queues the task and returns once it has run; run in place when called
  // from the queue's own thread.
  void Sync(const std::function<void()>& task);
  // The caller runs on the queue's thread.
  bool IsCurrent() const;
  // From a task of this queue: runs the tasks queued meanwhile, in order,
  // until the duration has passed. Does nothing on another thread.
  void ServeFor(std::chrono::milliseconds duration);

 private:
  // Shared with the thread, which may outlive the queue object.
  struct State {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> tasks;
    bool closing = false;
  };
  static void Run(std::shared_ptr<State> state, std::string label);

  std::string label_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace platform
