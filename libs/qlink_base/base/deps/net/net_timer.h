// Bucketed count-down of handler time-outs: 13 buckets of growing span; an
// entry sits in the widest bucket whose span fits and cascades down as its
// bucket's span elapses.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

namespace net {

class Handler;

class Countdown {
 public:
  struct Timeout {
    int index;
    Handler* handler;
    // Milliseconds left, counted from the bucket's last examination.
    int remaining;
  };
  struct Fall {
    uint32_t elapsed;
    int span;
    std::list<Timeout> timeouts;
  };
  enum { BUCKETS = 13, NO_TIMEOUT = 1000000 };

  Countdown();
  Countdown(const Countdown&) = delete;
  Countdown& operator=(const Countdown&) = delete;

  // A negative ms cancels.
  void select_timeout(Handler* handler, int ms);
  // Moves the due entries to the end of expired.
  void click_elapse(std::list<Timeout>& expired, int elapsed);
  // Milliseconds until the first entry of the lowest non-empty bucket.
  int next_timeout() const;

  // Bucket of an armed handler, -1 when not armed.
  int bucket_of(const Handler* handler) const;
  int remaining_of(const Handler* handler) const;
  const Fall& fall(int index) const { return falls_[index]; }

 private:
  int bucket_for(int ms, int highest) const;

  std::vector<Fall> falls_;
  int highest_;
};

}  // namespace net
