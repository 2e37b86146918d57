#include "base/deps/net/net_selector.h"

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_selector_poll.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_thread.h"

namespace net {

namespace {
// A thread's selector goes when the thread ends, after the thread's other
// objects of stage 0 (connections, servers, sockets), which may still
// reach it as they go.
typedef nub::OwnedThreadLocal<Selector, 1> Slot;
}  // namespace

Selector::Selector() : now_(::time(nullptr)), clock_(nub::clock()), rounds_(0), accumulated_(0), interrupt_(nullptr) {}

Selector::~Selector() { delete interrupt_; }

Selector* Selector::me() {
  Selector* s = Slot::get();
  if (s) return s;
  NUB_LOG_INFO << "select type : POLL";
  s = new SelectorPoll();
  Slot::set(s);
  return s;
}

Selector* Selector::get() { return Slot::get(); }

bool Selector::install(Selector* selector) {
  if (Slot::get()) {
    delete selector;
    return false;
  }
  Slot::set(selector);
  return true;
}

void Selector::finalize() {
  SocketHelper helper;
  helper.finalize();
}

void Selector::update_time() {
  now_ = ::time(nullptr);
  clock_ = nub::clock();
}

void Selector::mainloop(bool& stop, int waitMs) {
  while (!__atomic_load_n(&stop, __ATOMIC_ACQUIRE)) {
    try {
      loop_once(waitMs);
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << "loop failed, error: " << e.what();
    } catch (...) {
      NUB_LOG_ERROR << "loop failed";
    }
  }
}

void Selector::set_interrupt_handler(Handler* handler) {
  delete interrupt_;
  interrupt_ = handler;
}

void Selector::notify_event(Handler* handler, int event) {
  if (removed_.count(handler)) return;
  try {
    handler->handle(event);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "event: " << event << " error: " << e.what();
  }
}

void Selector::timout_run(int elapsedMs) {
  accumulated_ += elapsedMs;
  if (accumulated_ < 5) return;
  const int elapsed = accumulated_;
  accumulated_ = 0;
  std::list<Countdown::Timeout> expired;
  countdown_.click_elapse(expired, elapsed);
  for (const Countdown::Timeout& t : expired) notify_event(t.handler, EVENT_TIMEOUT);
}

void Selector::begin_round() {
  const int64_t before = clock_;
  update_time();
  timout_run(static_cast<int>(clock_ - before));
}

void Selector::end_round(bool interrupt) {
  if (interrupt && interrupt_) notify_event(interrupt_, EVENT_ROUND_END);
  removed_.clear();
  ++rounds_;
}

}  // namespace net
