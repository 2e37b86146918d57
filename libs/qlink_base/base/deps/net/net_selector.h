// The per-thread event loop: waits for socket readiness, runs the thread's
// time-outs and dispatches every event to its handler.
#pragma once

#include <cstdint>
#include <ctime>
#include <set>

#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_timer.h"

namespace net {

class Selector {
 public:
  Selector();
  virtual ~Selector();
  Selector(const Selector&) = delete;
  Selector& operator=(const Selector&) = delete;

  virtual int loop_once(int waitMs) = 0;
  virtual void remove(Socket*) {}
  virtual void select(Socket* socket, int remove, int add) = 0;

  // The calling thread's selector, made (poll back end) on first use and
  // deleted when the thread ends.
  static Selector* me();
  // The calling thread's selector, or null.
  static Selector* get();
  // Makes selector the calling thread's one when it has none; false (and
  // the selector is deleted) when it already has one.
  static bool install(Selector* selector);
  static void finalize();

  void update_time();
  // Rounds until stop becomes true.
  void mainloop(bool& stop, int waitMs);
  void set_interrupt_handler(Handler* handler);
  void notify_event(Handler* handler, int event);
  void timout_run(int elapsedMs);

  Countdown& countdown() { return countdown_; }
  uint64_t rounds() const { return rounds_; }
  time_t now() const { return now_; }
  int64_t clock() const { return clock_; }
  // Called by a handler's destructor.
  void removed(Handler* handler) { removed_.insert(handler); }

 protected:
  // Empties the removed set however the round ends.
  struct ClearRemoved {
    std::set<Handler*>& removed;
    ~ClearRemoved() { removed.clear(); }
  };
  // Start of a round: refresh the time and run the due time-outs.
  void begin_round();
  // End of a round, whatever its wait found: the round-end event, the
  // removed set emptied, the round counted.
  void end_round(bool interrupt);

  time_t now_;
  int64_t clock_;
  uint64_t rounds_;
  int accumulated_;
  Handler* interrupt_;
  Countdown countdown_;
  std::set<Handler*> removed_;
};

}  // namespace net
