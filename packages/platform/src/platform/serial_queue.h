// A serial task queue with a thread of its own, in place of a libdispatch
// serial queue: tasks run one at a time, in submission order. Destruction
// runs the tasks already queued, then joins the thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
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

 private:
  void Run();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace platform
