#include "vexa/base/spin_lock.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Plain counters: a lock that let two holders in at once shows it in both.
TEST(SpinLock, HoldersNeverOverlapAndNoUpdateIsLost) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 50000;
  vexa::SpinLock lock;
  int inside = 0;
  int overlaps = 0;
  int64_t total = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard<vexa::SpinLock> hold(lock);
        if (++inside != 1) ++overlaps;
        ++total;
        --inside;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(total, int64_t{kThreads} * kRounds);
}

TEST(SpinLock, TryLockFailsWhileHeldAndSucceedsOnceLetGo) {
  vexa::SpinLock lock;
  ASSERT_TRUE(lock.try_lock());
  EXPECT_FALSE(lock.try_lock());
  EXPECT_FALSE(std::async(std::launch::async, [&] { return lock.try_lock(); }).get());
  lock.unlock();
  EXPECT_TRUE(std::async(std::launch::async, [&] {
                const bool taken = lock.try_lock();
                if (taken) lock.unlock();
                return taken;
              }).get());
}

// A waiter that gives up its CPU still gets in once a slow holder lets go.
TEST(SpinLock, AWaiterGetsInAfterALongHold) {
  vexa::SpinLock lock;
  lock.lock();
  std::promise<void> waiting;
  auto waiter = std::async(std::launch::async, [&] {
    waiting.set_value();
    std::lock_guard<vexa::SpinLock> hold(lock);
    return true;
  });
  waiting.get_future().wait();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(waiter.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  lock.unlock();
  EXPECT_TRUE(waiter.get());
}

}  // namespace
