// Periodic timers on the scheduler's timer worker (worker 0): a member
// function of an object called every period until it returns false.
#pragma once

#include <exception>
#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_scheduler.h"

namespace net {

template <typename T, typename F = bool (T::*)()>
class TimerWorkTask : public Handler {
 public:
  TimerWorkTask(const std::string& name, T* object, F method) : name_(name), object_(object), method_(method) {}

  void handle(int) override {
    if (proc()) {
      arm_timeout(this, period_);
      return;
    }
    NUB_LOG_WARN << "return false, need to stop timer: " << name_;
    delete this;
  }
  ~TimerWorkTask() override { ThreadHandlers::release(this); }

  // Runs on the timer worker: arms the first period there. The timer is
  // the worker's from then on.
  void createTimer(int period) {
    period_ = period;
    ThreadHandlers::adopt(this);
    arm_timeout(this, period);
  }

  bool proc() {
    try {
      return (object_->*method_)();
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << name_ << " timer throw an exception " << e.what();
    } catch (...) {
      NUB_LOG_ERROR << name_ << " timer throw an exception";
    }
    return false;
  }

 private:
  std::string name_;
  int period_ = 0;
  T* object_;
  F method_;
};

// Carries a timer to the timer worker; owns it until it is armed.
template <typename T>
class TimerStartTask : public Scheduler::Task {
 public:
  TimerStartTask(TimerWorkTask<T>* timer, int period) : timer_(timer), period_(period), name_("task") {}
  ~TimerStartTask() override { delete timer_; }
  int run() override {
    TimerWorkTask<T>* timer = timer_;
    timer_ = nullptr;
    timer->createTimer(period_);
    return 0;
  }
  const std::string& name() override { return name_; }

 private:
  TimerWorkTask<T>* timer_;
  int period_;
  std::string name_;
};

class TimerHandler {
 public:
  // False when the scheduler is stopped or its timer worker's queue is full.
  template <typename T>
  static bool bind(T* object, bool (T::*method)(), int period, const std::string& name) {
    auto* timer = new TimerWorkTask<T>(name, object, method);
    return Scheduler::instance().push(0, new TimerStartTask<T>(timer, period));
  }
};

}  // namespace net
