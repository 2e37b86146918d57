// Futures of requests sent on a connection: a synchronous one that blocks
// its caller until the reply, the time-out or the connection's end, and an
// asynchronous one that runs a callback task on the io worker instead.
#pragma once

#include <cstdint>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_thread.h"

namespace net {

class Promise {
 public:
  // Holder of a reply object.
  class Response {
   public:
    virtual ~Response() = default;
    virtual void copy(Response* from) = 0;
  };

  // Points at the caller's reply object; copy() takes the reply object of a
  // holder of the same type.
  template <typename T>
  class VariedResponse : public Response {
   public:
    explicit VariedResponse(T* target) : target_(target) {}
    void copy(Response* from) override {
      VariedResponse<T>* other = dynamic_cast<VariedResponse<T>*>(from);
      if (other && other->target_ && target_ && other->target_ != target_) *target_ = *other->target_;
    }
    T* get() const { return target_; }

   private:
    T* target_;
  };

  Promise() : error(0, "") {}
  virtual ~Promise() { delete response; }
  Promise(const Promise&) = delete;
  Promise& operator=(const Promise&) = delete;

  Response* response = nullptr;
  nub::Exception error;
  unsigned int connId = 0;
  std::string key;
  bool failed = false;
  std::string extra;
};

class IFuture : public nub::LockedRefCount {
 public:
  explicit IFuture(int timeoutMs);
  ~IFuture() override;

  virtual void done() = 0;
  // Arms the time-out once; the remaining time-out in ms.
  virtual int64_t tick() = 0;
  virtual void set_exception(const nub::Exception& e);

  // The timer's callback: fails the future with -1 "timeout" after taking
  // its key out of the connection's pending table.
  void timeout();

  // The send task was destroyed without having run: fails the future with
  // -3 "schedule failed", unless the task was refused inside the scheduling
  // call of this future (the requester reports that itself).
  void dropped();

  const std::string& getKey() const { return promise_.key; }
  void setKey(const std::string& key) { promise_.key = key; }
  unsigned int getConnId() const { return promise_.connId; }
  void setConnId(unsigned int id) { promise_.connId = id; }
  // Takes ownership of the holder.
  void setResponse(Promise::Response* response);
  Promise::Response* getResponse() const { return promise_.response; }
  bool failed() const { return promise_.failed; }
  const nub::Exception& getError() const { return promise_.error; }
  int64_t getTimeout() const { return timeout_; }
  int64_t getStart() const { return start_; }
  bool ticked() const { return ticked_; }
  // Milliseconds the timer is armed at in the calling thread's count-down;
  // -1 when it is not armed.
  int armedMs() const;

  // Clock of start times and ticks (wall-clock ms); null restores the
  // system's. Defined in the test-hook library only.
  static void setClock(int64_t (*now)());
  static int64_t now();

 protected:
  // "sync" or "async", for the time-out line.
  virtual const char* kind() const = 0;
  void stopTimer();
  // Schedules task by the connection id; a refusal does not fail this future.
  bool route(Scheduler::Task* task);
  // Deletes an unrun task without failing this future.
  void discard(Scheduler::Task* task);

  Promise promise_;
  bool ticked_ = false;
  int64_t start_;
  int64_t timeout_;
  SimpleTimer<IFuture> timer_;
};

class Cond {
 public:
  virtual ~Cond() = default;
  virtual void init() = 0;
  virtual void yield() = 0;
  // true when a waiter was to be released.
  virtual bool resume() = 0;
};

class ConditionWrapper : public Cond {
 public:
  void init() override;
  void yield() override;
  bool resume() override;

 private:
  nub::Condition cond_;
  int state_ = 1;
};

class Future : public IFuture {
 public:
  explicit Future(int timeoutMs);
  ~Future() override;

  void setCond(Cond* cond);
  bool setup(Scheduler::Task* task);
  // Sends and blocks; throws the failure as nub::Exception.
  void wait();

  void done() override;
  int64_t tick() override;

 protected:
  const char* kind() const override { return "sync"; }

 private:
  Scheduler::Task* task_ = nullptr;
  nub::SmartPtr<Cond> cond_;
};

class AsyncFuture : public IFuture {
 public:
  // Runs callback(code, context, reply) when run.
  template <typename Context, typename Reply>
  class ExecutorEx : public Scheduler::Task {
   public:
    typedef void (*Callback)(int code, Context& context, Reply& reply);
    ExecutorEx(Callback callback, const Context& context) : callback_(callback), context_(context) {}
    int run() override {
      if (callback_) callback_(code, context_, reply);
      return 0;
    }
    const std::string& name() override { return name_; }

    Reply reply{};
    int code = 0;

   private:
    Callback callback_;
    Context context_;
    std::string name_ = "async_callback";
  };

  AsyncFuture(int timeoutMs, Scheduler::Task* callback, int& code);
  ~AsyncFuture() override;

  bool setup(Scheduler::Task* task);
  void done() override;
  int64_t tick() override;
  void set_exception(const nub::Exception& e) override;

 protected:
  const char* kind() const override { return "async"; }

 private:
  int* code_;
  Scheduler::Task* callback_;
  bool completed_ = false;
};

}  // namespace net
