// The pool of callback workers: a task given a key always runs on the worker
// that key chooses, so tasks of one key run in the order they were added.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/deps/utils/nub_container.h"

namespace nub {

class ThreadArray {
 public:
  class Task {
   public:
    virtual ~Task() = default;
    virtual void run() = 0;
    virtual const std::string& name() = 0;
  };

  class Worker : public Thread {
   public:
    Worker(long index, long cap) : index_(index), cap_(cap) {}
    // Deletes every task still queued, unrun.
    ~Worker() override;
    void run() override;
    void release() override;

    // Queues the task unless the queue already holds more than the cap.
    bool add(Task* task);
    // Sets the stop flag, wakes the thread and drops the pool's reference.
    void stop();
    size_t queueSize() { return queue_.size(); }
    // The thread's id once it runs, 0 before; safe from any thread.
    uint32_t threadId() const { return __atomic_load_n(&tid_, __ATOMIC_ACQUIRE); }

   private:
    void execute();
    // The last of the pool and the thread to let go deletes the worker.
    void drop();

    bool stop_ = false;
    volatile long refs_ = 2;
    long index_;
    long cap_;
    Queue<Task> queue_;
    uint32_t tid_ = 0;
  };

  static ThreadArray& instance();
  virtual ~ThreadArray();

  // count < 1 creates no worker; throws when a thread cannot start.
  void start(int count, int cap);
  // Takes ownership: false (and the task deleted unrun) when refused.
  bool addTask(unsigned long key, Task* task);
  void stop();
  // (worker thread id, tasks waiting) per worker in index order.
  void getQueueSize(std::vector<std::pair<unsigned int, unsigned int>>& out);

 private:
  ThreadArray() = default;

  // Guards the vector: a task added while stop() runs is refused.
  Mutex lock_;
  std::vector<Worker*> workers_;
};

}  // namespace nub
