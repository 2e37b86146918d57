// One background thread running queued tasks in order.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace bugreport {

class Worker {
 public:
  using Task = std::function<void()>;

  Worker();
  // Stops without waiting for a running task; queued tasks are dropped.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Start();
  void PushBack(Task task);
  // Lets the thread go (detached) without waiting for it.
  void Stop();

  // Waits until the threads of every worker of the process have ended, at
  // most limit; false when one still runs. What an ended thread did comes
  // before the return, so the process may exit after it.
  static bool WaitForThreads(std::chrono::milliseconds limit);

 private:
  struct State;
  static void Run(std::shared_ptr<State> state, unsigned generation);
  std::shared_ptr<State> state_;
};

}  // namespace bugreport
