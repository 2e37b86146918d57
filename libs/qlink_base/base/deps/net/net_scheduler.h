// The io workers: worker 0 runs timers only, workers 1..n each run one
// selector loop and a task queue woken through a non-blocking pipe. A task
// with routing id x runs on worker (x mod n) + 1.
#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/deps/net/net_handler.h"
#include "qlink_base/nub_thread.h"

namespace net {

class Scheduler {
 public:
  class Task {
   public:
    virtual ~Task() = default;
    virtual int run() = 0;
    virtual const std::string& name() = 0;
  };

  class Notifier : public Socket {
   public:
    class SignalHandler {
     public:
      virtual ~SignalHandler() = default;
      virtual void onSignals(unsigned char bits) = 0;
    };
    // Throws nub::Exception(-1, "create pipe") when no pipe can be made.
    Notifier();
    ~Notifier() override;
    void handle(int event) override;
    bool notify(unsigned char bits);
    unsigned char read();
    void setSignalHandler(SignalHandler* handler) { handler_ = handler; }
    // Closes both ends of the pipe.
    void closePipe();

   private:
    int rfd_ = -1;
    int wfd_ = -1;
    SignalHandler* handler_ = nullptr;
  };

  template <typename T>
  class Queue : public Notifier {
   public:
    // The wake-up is written after the lock is released: the worker swaps
    // the list only after it has read the pipe, so no task is missed.
    void push_back(T task) {
      {
        nub::ScopLock<nub::SpinLock> lock(lock_);
        list_.push_back(task);
        __atomic_add_fetch(&count_, 1, __ATOMIC_RELEASE);
      }
      notify(1);
    }
    void swap(std::list<T>& out) {
      nub::ScopLock<nub::SpinLock> lock(lock_);
      out.swap(list_);
      __atomic_store_n(&count_, 0, __ATOMIC_RELEASE);
    }
    size_t size() const { return __atomic_load_n(&count_, __ATOMIC_ACQUIRE); }

   private:
    nub::SpinLock lock_;
    std::list<T> list_;
    size_t count_ = 0;
  };

  class Worker : public nub::Thread, public Notifier::SignalHandler {
   public:
    Worker(unsigned int index, unsigned int cap) : index_(index), cap_(cap) {}
    ~Worker() override;
    void run() override;
    void onSignals(unsigned char bits) override;
    // The thread's id once it runs, 0 before; safe to read from any thread.
    uint32_t threadId() const { return __atomic_load_n(&tid_, __ATOMIC_ACQUIRE); }

    bool stop_ = false;
    uint32_t tid_ = 0;
    unsigned int index_;
    unsigned int cap_;
    Queue<Task*> queue_;
  };

  // Waited on by a synchronous caller; pending is 1 while it waits.
  class Condition : public nub::Condition {
   public:
    ~Condition() override = default;
    int pending = 1;
    bool ran = false;
  };

  template <typename A, typename B>
  class ExecutorEx : public Task {
   public:
    typedef void (*Function)(const A&, B&);
    ExecutorEx(Function f, const A* a, B* b, Condition* cond, const std::string& name)
        : f_(f), a_(a), b_(b), cond_(cond), name_(name) {}
    // Releases the waiting caller, whether the task ran or was dropped.
    ~ExecutorEx() override {
      cond_->lock();
      if (cond_->pending == 1) {
        cond_->pending = 0;
        cond_->signal();
      }
      cond_->unlock();
    }
    int run() override {
      cond_->ran = true;
      f_(*a_, *b_);
      return 0;
    }
    const std::string& name() override { return name_; }

   private:
    Function f_;
    const A* a_;
    B* b_;
    Condition* cond_;
    std::string name_;
  };

  template <typename A>
  class Executor : public Task {
   public:
    typedef void (*Function)(const A&);
    Executor(Function f, const A& a, const std::string& name) : f_(f), a_(a), name_(name) {}
    int run() override {
      f_(a_);
      return 0;
    }
    const std::string& name() override { return name_; }

   private:
    Function f_;
    A a_;
    std::string name_;
  };

  template <typename T, typename A>
  class MemberExecutor : public Task {
   public:
    typedef void (T::*Function)(const A&);
    MemberExecutor(T* object, Function f, const A& a, const std::string& name)
        : object_(object), f_(f), a_(a), name_(name) {}
    int run() override {
      (object_->*f_)(a_);
      return 0;
    }
    const std::string& name() override { return name_; }

   private:
    T* object_;
    Function f_;
    A a_;
    std::string name_;
  };

  static Scheduler& instance();
  virtual ~Scheduler();

  // n io workers plus the timer worker 0; n < 0 makes none.
  void start(int n, int cap);
  void stop();

  // Routes an owned task: false (and the task deleted unrun) when refused.
  bool schedule(unsigned int id, Task* task);
  // Pushes an owned task to the worker with that index, under the same cap.
  bool push(unsigned int index, Task* task);

  // Waits until the task ran on its worker; false when it was refused or
  // dropped unrun.
  template <typename A, typename B>
  bool schedule(unsigned int id, void (*f)(const A&, B&), const A& a, B& b, const std::string& name) {
    Condition cond;
    if (!schedule(id, new ExecutorEx<A, B>(f, &a, &b, &cond, name))) return false;
    cond.lock();
    while (cond.pending == 1) cond.wait(-1);
    cond.unlock();
    return cond.ran;
  }

  template <typename A>
  bool schedule(unsigned int id, void (*f)(const A&), const A& a, const std::string& name) {
    return schedule(id, new Executor<A>(f, a, name));
  }

  template <typename T, typename A>
  bool schedule(unsigned int id, T* object, void (T::*f)(const A&), const A& a, const std::string& name) {
    return schedule(id, new MemberExecutor<T, A>(object, f, a, name));
  }

  // (worker thread id, queue length) of every worker from index 0.
  void getQueueSize(std::vector<std::pair<unsigned int, unsigned int>>& out);
  size_t workers() const {
    std::lock_guard<std::mutex> lock(workers_mutex_);
    return workers_.size();
  }

 private:
  Scheduler() = default;
  bool accept(Worker* worker, Task* task);

  bool stopped_ = false;
  // Guards the list: stop() empties it while other threads schedule or read
  // the queue figures.
  mutable std::mutex workers_mutex_;
  std::vector<Worker*> workers_;
};

}  // namespace net
