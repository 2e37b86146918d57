#include "base/deps/net/net_timer.h"

#include "base/deps/net/net_handler.h"

namespace net {

namespace {
const int kSpans[Countdown::BUCKETS] = {0, 5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240};
}

Countdown::Countdown() : falls_(BUCKETS), highest_(BUCKETS - 1) {
  for (int i = 0; i < BUCKETS; ++i) {
    falls_[i].elapsed = 0;
    falls_[i].span = kSpans[i];
  }
}

int Countdown::bucket_for(int ms, int highest) const {
  for (int b = highest; b >= 1; --b) {
    if (falls_[b].span <= ms) return b;
  }
  return 0;
}

void Countdown::select_timeout(Handler* h, int ms) {
  if (ms < 0) {
    if (h->armed_) {
      falls_[h->timeout_->index].timeouts.erase(h->timeout_);
      h->armed_ = false;
    }
    return;
  }
  const int b = bucket_for(ms, highest_);
  const int remaining = ms + static_cast<int>(falls_[b].elapsed);
  if (h->armed_) {
    Timeout& t = *h->timeout_;
    if (t.index != b) {
      std::list<Timeout>& to = falls_[b].timeouts;
      to.splice(to.end(), falls_[t.index].timeouts, h->timeout_);
      t.index = b;
    }
    t.remaining = remaining;
    return;
  }
  std::list<Timeout>& to = falls_[b].timeouts;
  h->timeout_ = to.insert(to.end(), Timeout{b, h, remaining});
  h->armed_ = true;
}

void Countdown::click_elapse(std::list<Timeout>& expired, int elapsed) {
  std::list<Timeout>& zero = falls_[0].timeouts;
  for (Timeout& t : zero) t.handler->armed_ = false;
  expired.splice(expired.end(), zero);
  for (int i = 1; i <= highest_; ++i) {
    Fall& fall = falls_[i];
    fall.elapsed += static_cast<uint32_t>(elapsed);
    if (static_cast<int>(fall.elapsed) < fall.span) continue;
    const int e = static_cast<int>(fall.elapsed);
    for (auto it = fall.timeouts.begin(); it != fall.timeouts.end();) {
      auto cur = it++;
      const int old = cur->remaining;
      cur->remaining = old - e;
      if (old <= e) {
        cur->handler->armed_ = false;
        expired.splice(expired.end(), fall.timeouts, cur);
        continue;
      }
      const int j = bucket_for(cur->remaining, i);
      if (j == i) continue;
      cur->remaining += static_cast<int>(falls_[j].elapsed);
      cur->index = j;
      falls_[j].timeouts.splice(falls_[j].timeouts.end(), fall.timeouts, cur);
    }
    fall.elapsed = 0;
  }
}

int Countdown::next_timeout() const {
  for (const Fall& fall : falls_) {
    if (fall.timeouts.empty()) continue;
    const int left = fall.timeouts.front().remaining - static_cast<int>(fall.elapsed);
    return left < 0 ? 0 : left;
  }
  return NO_TIMEOUT;
}

int Countdown::bucket_of(const Handler* h) const { return h->armed_ ? h->timeout_->index : -1; }

int Countdown::remaining_of(const Handler* h) const { return h->armed_ ? h->timeout_->remaining : -1; }

}  // namespace net
