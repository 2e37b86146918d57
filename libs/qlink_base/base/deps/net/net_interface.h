// Requests on one connection named by its id, from any thread: one-way
// sends, synchronous and asynchronous calls, and closing by id. A codec is
// any copyable type with `void encode(nub::Pack&) const`, which writes one
// outgoing packet.
#pragma once

#include <exception>
#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_future.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_pack.h"

namespace net {

class Listener;

class Interface {
 public:
  // The send task of one request.
  template <typename Codec>
  class Transport : public Scheduler::Task {
   public:
    Transport(const std::string& name, unsigned int connId, const Codec& codec, const std::string& key,
              const nub::RcVar<IFuture>& future)
        : name_(name), connId_(connId), codec_(codec), key_(key), future_(future) {}
    // A task destroyed without having run fails its future.
    ~Transport() override {
      if (!ran_ && future_) future_->dropped();
    }
    int run() override {
      ran_ = true;
      try {
        send();
      } catch (const nub::Exception& e) {
        NUB_LOG_ERROR << name_ << " call exception: " << e.getCode() << " " << e.what();
        if (future_) future_->set_exception(e);
      } catch (const std::exception& e) {
        NUB_LOG_ERROR << name_ << " call exception: " << e.what();
        if (future_) future_->set_exception(nub::Exception(-5, e.what()));
      } catch (...) {
        NUB_LOG_ERROR << name_ << " call exception: unknown error";
        if (future_) future_->set_exception(nub::Exception(-5, "unknown error"));
      }
      return 0;
    }
    const std::string& name() override { return name_; }

   private:
    void send() {
      if (future_ && future_->tick() < 1) {
        NUB_LOG_WARN << "connid " << connId_ << " io busy";
        throw nub::Exception(-3, "io busy");
      }
      Connection* c = Manager::get(0)->getConnection(connId_);
      if (!c) {
        NUB_LOG_WARN << "connid:" << connId_ << " closed";
        throw nub::Exception(-2, "connection closed");
      }
      nub::Pack pk;
      codec_.encode(pk);
      c->send(pk.data(), static_cast<unsigned int>(pk.size()));
      if (future_) c->push(key_, future_);
    }

    std::string name_;
    unsigned int connId_;
    Codec codec_;
    std::string key_;
    nub::RcVar<IFuture> future_;
    bool ran_ = false;
  };

  // Closes a connection on its worker.
  class Closer : public Scheduler::Task {
   public:
    explicit Closer(unsigned int connId) : connId_(connId) {}
    int run() override;
    const std::string& name() override { return name_; }

   private:
    std::string name_ = "async_close";
    std::string reason_;
    int code_ = 0;
    unsigned int connId_;
    Listener* listener_ = nullptr;
    nub::RcVar<IFuture> future_;
  };

  explicit Interface(unsigned int connId = 0) : connId_(connId) {}
  unsigned int getConnId() const { return connId_; }

  bool async_close();

  template <typename Codec>
  bool oneway(const Codec& codec) {
    return Scheduler::instance().schedule(
        connId_, new Transport<Codec>("oneway", connId_, codec, std::string(), nub::RcVar<IFuture>()));
  }

  // Blocks until the reply is copied into reply; a failure is thrown as
  // nub::Exception. false for an empty sn.
  template <typename Codec, typename Reply>
  bool call(const std::string& sn, const Codec& codec, Reply& reply, int waitMs) {
    if (sn.empty()) {
      NUB_LOG_ERROR << "connid: " << connId_ << " sn is empty";
      return false;
    }
    NUB_LOG_INFO << "connid: " << connId_ << " sn: " << sn << " sync wait(ms): " << waitMs;
    nub::RcVar<Future> future(new Future(waitMs));
    future->setKey(sn);
    future->setConnId(connId_);
    future->setResponse(new Promise::VariedResponse<Reply>(&reply));
    future->setup(new Transport<Codec>("call", connId_, codec, sn, nub::RcVar<IFuture>(future.get())));
    future->wait();
    return true;
  }

  // Returns at once; callback(code, context, reply) runs once on the io
  // worker when the reply or the failure comes. false when the request
  // could not be scheduled (the callback then never runs).
  template <typename Context, typename Codec, typename Reply>
  bool async_call(const std::string& sn, const Context& context, const Codec& codec,
                  void (*callback)(int, Context&, Reply&), int waitMs) {
    typedef AsyncFuture::ExecutorEx<Context, Reply> Callback;
    Callback* task = new Callback(callback, context);
    nub::RcVar<AsyncFuture> future(new AsyncFuture(waitMs, task, task->code));
    future->setKey(sn);
    future->setConnId(connId_);
    future->setResponse(new Promise::VariedResponse<Reply>(&task->reply));
    return future->setup(new Transport<Codec>("async_call", connId_, codec, sn, nub::RcVar<IFuture>(future.get())));
  }

 private:
  unsigned int connId_;
};

}  // namespace net
