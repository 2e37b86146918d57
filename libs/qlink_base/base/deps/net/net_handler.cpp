#include "base/deps/net/net_handler.h"

#include "base/deps/net/net_selector.h"
#include "qlink_base/nub_thread.h"

namespace net {

Handler::~Handler() {
  Selector* s = Selector::get();
  if (!s) return;
  try {
    s->countdown().select_timeout(this, -1);
    s->removed(this);
  } catch (...) {
  }
}

Socket::~Socket() {
  try {
    remove();
  } catch (...) {
  }
}

void Socket::select(int remove, int add) {
  if (!isValid()) throw nub::Exception(-1, "select with invalid socket");
  if (checkFlags(FLAG_SEND_SHUT)) add &= ~SEL_WRITE;
  if (checkFlags(FLAG_RECV_SHUT)) add &= ~SEL_READ;
  const int registered = static_cast<int>(getFlags() & 0xFF);
  const int to_add = add & ~registered;
  const int to_remove = remove & registered & ~add;
  if (to_add == 0 && to_remove == 0) return;
  Selector::me()->select(this, to_remove, to_add);
  clearFlags(static_cast<unsigned int>(to_remove));
  setFlags(static_cast<unsigned int>(to_add) | FLAG_REGISTERED);
}

void Socket::remove() {
  if (!checkFlags(FLAG_REGISTERED)) return;
  Selector* s = Selector::get();
  if (s) s->remove(this);
  clearFlags(FLAG_REGISTERED);
}

void ClientSocket::handle(int event) {
  if (checkFlags(FLAG_CONNECTED)) {
    if (event == EVENT_TIMEOUT)
      onTimeout();
    else if (event == EVENT_WRITE)
      onWrite();
    else if (event == EVENT_READ)
      onRead();
    return;
  }
  if (event == EVENT_READ || event == EVENT_WRITE)
    onConnected(completeNonblockingConnect());
  else if (event == EVENT_TIMEOUT)
    onConnected("connect timeout");
}

void ClientSocket::select(int remove, int add) {
  if (add & SEL_CONNECT) {
    if (checkFlags(FLAG_CONNECTED)) {
      onConnected("connect ok immediately");
      return;
    }
    Socket::select(remove, SEL_READ | SEL_WRITE);
    return;
  }
  Socket::select(remove, add);
}

void arm_timeout(Handler* handler, int ms) { Selector::me()->countdown().select_timeout(handler, ms); }

namespace {
typedef nub::OwnedThreadLocal<ThreadHandlers, 0> HandlersSlot;
}  // namespace

void ThreadHandlers::adopt(Handler* handler) {
  ThreadHandlers* mine = HandlersSlot::get();
  if (!mine) {
    mine = new ThreadHandlers();
    HandlersSlot::set(mine);
  }
  mine->handlers_.insert(handler);
}

void ThreadHandlers::release(Handler* handler) {
  ThreadHandlers* mine = HandlersSlot::get();
  if (mine) mine->handlers_.erase(handler);
}

// The slot reads null by now: the handlers' own releases change nothing.
ThreadHandlers::~ThreadHandlers() {
  std::set<Handler*> left;
  left.swap(handlers_);
  for (Handler* h : left) delete h;
}

}  // namespace net
