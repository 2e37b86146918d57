// Latency summaries and an event queue shared by the connect benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace benchutil {

struct Figures {
  double median_us = 0;
  double p99_us = 0;
};

inline Figures Summarise(std::vector<double> samples) {
  Figures f;
  if (samples.empty()) return f;
  std::sort(samples.begin(), samples.end());
  f.median_us = samples[samples.size() / 2];
  f.p99_us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  return f;
}

// Values pushed by callback threads, taken in order by the benchmark.
class EventQueue {
 public:
  void Push(int v) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(v);
    cv_.notify_all();
  }
  // The next value, or -9999 once the limit passes.
  int Next(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!cv_.wait_for(lock, limit, [&] { return !events_.empty(); })) return -9999;
    const int v = events_.front();
    events_.pop_front();
    return v;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<int> events_;
};

}  // namespace benchutil
