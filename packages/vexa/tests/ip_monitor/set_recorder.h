// Records the address sets an IpMonitor reports, for waiting on the n-th.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "vexa/modules/ip_monitor/unix/ip_monitor.h"

namespace ip_monitor_test {

class SetRecorder {
 public:
  using Set = IpMonitor::Addresses;

  IpMonitor::Callback Callback() {
    return [this](const Set& s) {
      std::lock_guard<std::mutex> lock(mutex_);
      sets_.push_back(s);
      cv_.notify_all();
    };
  }
  // Waits for the n-th set (1-based); fails on time-out.
  Set WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool got = cv_.wait_for(lock, std::chrono::seconds(5), [&] { return sets_.size() >= n; });
    EXPECT_TRUE(got) << "no set #" << n;
    return got ? sets_[n - 1] : Set{};
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sets_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Set> sets_;
};

}  // namespace ip_monitor_test
