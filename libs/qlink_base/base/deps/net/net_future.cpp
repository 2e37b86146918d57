#include "base/deps/net/net_future.h"

#include <cinttypes>
#include <cstdio>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_selector.h"
#include "base/deps/utils/nub_sources.h"

namespace net {

namespace {
// The future whose scheduling call runs on this thread: a task the
// scheduler refuses is deleted inside that call.
nub::ThreadLocal<IFuture>& RoutingSlot() {
  static nub::ThreadLocal<IFuture> slot;
  return slot;
}

struct Routing {
  explicit Routing(IFuture* f) : saved(RoutingSlot().get()) { RoutingSlot().set(f); }
  ~Routing() { RoutingSlot().set(saved); }
  IFuture* saved;
};
}  // namespace

int64_t IFuture::now() {
  nub::SourceTable* sources = nub::testSources();
  int64_t (*c)() = sources ? sources->futureMs.load(std::memory_order_acquire) : nullptr;
  return c ? c() : nub::nowMs();
}

IFuture::IFuture(int timeoutMs) : start_(now()), timeout_(timeoutMs), timer_(this, &IFuture::timeout) {}

IFuture::~IFuture() = default;

void IFuture::setResponse(Promise::Response* response) {
  if (response == promise_.response) return;
  delete promise_.response;
  promise_.response = response;
}

int IFuture::armedMs() const {
  Selector* s = Selector::get();
  return s ? s->countdown().remaining_of(timer_.handler()) : -1;
}

void IFuture::stopTimer() {
  if (timer_.handler()->armed()) timer_.stop();
}

void IFuture::set_exception(const nub::Exception& e) {
  promise_.failed = true;
  promise_.error = e;
  done();
}

void IFuture::timeout() {
  nub::RcVar<IFuture> hold(this);
  if (promise_.failed) return;
  if (!promise_.key.empty() && promise_.connId != 0) {
    Connection* c = Manager::get(0)->getConnection(promise_.connId);
    if (c) c->erase(promise_.key);
  }
  NUB_LOG_WARN << kind() << " future sn: " << promise_.key << " timeout for " << timeout_ << " ms";
  set_exception(nub::Exception(-1, "timeout"));
}

void IFuture::dropped() {
  if (RoutingSlot().get() == this) return;
  nub::RcVar<IFuture> hold(this);
  if (promise_.failed) return;
  NUB_LOG_WARN << kind() << " future sn: " << promise_.key << " send task dropped";
  set_exception(nub::Exception(-3, "schedule failed"));
}

bool IFuture::route(Scheduler::Task* task) {
  Routing r(this);
  return Scheduler::instance().schedule(promise_.connId, task);
}

void IFuture::discard(Scheduler::Task* task) {
  Routing r(this);
  delete task;
}

void ConditionWrapper::init() {
  cond_.lock();
  state_ = 1;
  cond_.unlock();
}

void ConditionWrapper::yield() {
  cond_.lock();
  while (state_ == 1) cond_.wait(-1);
  cond_.unlock();
}

bool ConditionWrapper::resume() {
  cond_.lock();
  const bool waiting = state_ == 1;
  if (waiting) {
    state_ = 0;
    cond_.signal();
  }
  cond_.unlock();
  return waiting;
}

Future::Future(int timeoutMs) : IFuture(timeoutMs) { setCond(new ConditionWrapper()); }

Future::~Future() {
  if (task_) discard(task_);
}

void Future::setCond(Cond* cond) { cond_ = nub::SmartPtr<Cond>(cond); }

bool Future::setup(Scheduler::Task* task) {
  if (task_ && task_ != task) discard(task_);
  task_ = task;
  return true;
}

void Future::wait() {
  start_ = now();
  Scheduler::Task* task = task_;
  task_ = nullptr;
  if (promise_.connId == 0) {
    NUB_LOG_ERROR << "no set connection id";
    if (task) discard(task);
    throw nub::Exception(-4, "no connection id");
  }
  if (!task || !route(task)) throw nub::Exception(-3, "schedule failed");
  cond_->yield();
  // The io side stored the error before it resumed this thread.
  if (promise_.error.getCode() != 0) throw nub::Exception(promise_.error);
}

void Future::done() {
  stopTimer();
  cond_->resume();
}

int64_t Future::tick() {
  if (ticked_) return timeout_;
  const int64_t elapsed = now() - start_;
  if (elapsed > 0) {
    timeout_ -= elapsed;
    if (timeout_ < 1000) timeout_ = 1000;
  }
  ticked_ = true;
  timer_.start(static_cast<int>(timeout_));
  return timeout_;
}

AsyncFuture::AsyncFuture(int timeoutMs, Scheduler::Task* callback, int& code)
    : IFuture(timeoutMs), code_(&code), callback_(callback) {}

AsyncFuture::~AsyncFuture() { delete callback_; }

bool AsyncFuture::setup(Scheduler::Task* task) {
  if (promise_.connId == 0) {
    NUB_LOG_ERROR << "no set connection id";
    discard(task);
    return false;
  }
  return route(task);
}

void AsyncFuture::set_exception(const nub::Exception& e) {
  if (code_) *code_ = e.getCode();
  IFuture::set_exception(e);
}

void AsyncFuture::done() {
  stopTimer();
  if (completed_) return;
  completed_ = true;
  if (!callback_) return;
  try {
    callback_->run();
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "async future sn: " << promise_.key << " callback error: " << e.what();
  } catch (...) {
    NUB_LOG_ERROR << "async future sn: " << promise_.key << " callback unknown error";
  }
}

int64_t AsyncFuture::tick() {
  if (ticked_) return timeout_;
  const int64_t elapsed = now() - start_;
  if (elapsed > 0) timeout_ -= elapsed;
  ticked_ = true;
  if (timeout_ > 0) timer_.start(static_cast<int>(timeout_));
  return timeout_;
}

std::string Connection::keyOf(uint64_t sn) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64, sn);
  return text;
}

Connection::~Connection() { clear(); }

void Connection::push(uint64_t sn, const nub::RcVar<IFuture>& future) { push(keyOf(sn), future); }

void Connection::push(const std::string& key, const nub::RcVar<IFuture>& future) { pending_[key] = future; }

bool Connection::pop(uint64_t sn, nub::RcVar<IFuture>& out) { return pop(keyOf(sn), out); }

bool Connection::pop(const std::string& key, nub::RcVar<IFuture>& out) {
  auto it = pending_.find(key);
  if (it == pending_.end()) return false;
  out = it->second;
  pending_.erase(it);
  return true;
}

bool Connection::erase(const std::string& key) { return pending_.erase(key) > 0; }

void Connection::clear() {
  while (!pending_.empty()) {
    nub::RcVar<IFuture> f = pending_.begin()->second;
    pending_.erase(pending_.begin());
    try {
      f->set_exception(nub::Exception(-2, "connection closed"));
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << "clear pending request error: " << e.what();
    }
  }
}

}  // namespace net
