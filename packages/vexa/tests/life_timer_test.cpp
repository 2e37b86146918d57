#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "vexa/executor/life.h"
#include "vexa/executor/timer.h"

using vexa::v1::Life;
using vexa::v1::Timer;

namespace {

struct TimerOwner : Life {};

TEST(LifeTest, GuardRunsWhileAliveAndIsInertAfter) {
  int calls = 0;
  int last = 0;
  auto owner = std::make_unique<TimerOwner>();
  auto guard = owner->Guard([&](int v) {
    ++calls;
    last = v;
  });
  auto checked = owner->Guard<bool>([] { return true; });
  auto throwing = owner->Guard([] { throw std::runtime_error("boom"); });
  guard(7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(last, 7);
  EXPECT_TRUE(checked());
  EXPECT_THROW(throwing(), std::runtime_error);

  owner.reset();
  EXPECT_NO_THROW(guard(8));
  EXPECT_NO_THROW(throwing());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(checked());
}

TEST(LifeTest, GuardOfEmptyFunctionRaisesOnlyWhileAlive) {
  auto owner = std::make_unique<TimerOwner>();
  auto guard = owner->Guard(std::function<void()>());
  EXPECT_THROW(guard(), std::bad_function_call);
  owner.reset();
  EXPECT_NO_THROW(guard());
}

TEST(LifeTest, GuardForwardsReferences) {
  TimerOwner owner;
  auto guard = owner.Guard([](std::string& s) { s += "!"; });
  std::string text = "hi";
  guard(text);
  EXPECT_EQ(text, "hi!");
}

TEST(LifeTest, AlwaysNeverDies) {
  int calls = 0;
  auto guard = Life::Always().Guard([&] { ++calls; });
  guard();
  guard();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(&Life::Always(), &Life::Always());
}

TEST(LifeTest, CopyHasItsOwnToken) {
  auto original = std::make_unique<TimerOwner>();
  auto copy = std::make_unique<TimerOwner>(*original);
  int calls = 0;
  auto guard = copy->Guard([&] { ++calls; });
  original.reset();
  guard();
  EXPECT_EQ(calls, 1);
  copy.reset();
  guard();
  EXPECT_EQ(calls, 1);
}

// A flag whose release action counts.
std::shared_ptr<bool> CountedFlag(int* released) {
  return std::shared_ptr<bool>(new bool(true), [released](bool* p) {
    delete p;
    ++*released;
  });
}

TEST(TimerTest, EmptyHandleGivesFalse) {
  Timer timer;
  EXPECT_FALSE(timer.Cancel());
  EXPECT_FALSE(timer.Expire());
}

TEST(TimerTest, TestAndClearTable) {
  struct Case {
    const char* name;
    std::function<void(Timer&, Timer&, int&)> run;
  };
  const Case cases[] = {
      {"cancel twice",
       [](Timer& a, Timer&, int&) {
         EXPECT_TRUE(a.Cancel());
         EXPECT_FALSE(a.Cancel());
       }},
      {"expire after cancel on another copy",
       [](Timer& a, Timer& b, int&) {
         EXPECT_TRUE(a.Cancel());
         EXPECT_FALSE(b.Expire());
       }},
      {"cancel after expire on another copy",
       [](Timer& a, Timer& b, int&) {
         EXPECT_TRUE(b.Expire());
         EXPECT_FALSE(a.Cancel());
       }},
      {"second copy cancel is false",
       [](Timer& a, Timer& b, int&) {
         EXPECT_TRUE(a.Cancel());
         EXPECT_FALSE(b.Cancel());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int released = 0;
    {
      Timer a(CountedFlag(&released));
      Timer b = a;
      c.run(a, b, released);
      // The copy that lost still owns the flag.
      EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 1);
  }
}

TEST(TimerTest, ReleaseRunsWhenTheLastCopyGoes) {
  int released = 0;
  auto a = std::make_unique<Timer>(CountedFlag(&released));
  auto b = std::make_unique<Timer>(*a);
  a.reset();
  EXPECT_EQ(released, 0);
  b.reset();
  EXPECT_EQ(released, 1);
}

TEST(TimerTest, CancelOfTheOnlyHandleReleasesAtOnce) {
  int released = 0;
  Timer a(CountedFlag(&released));
  EXPECT_TRUE(a.Cancel());
  EXPECT_EQ(released, 1);
}

TEST(TimerTest, CancelAndExpireRaceHasExactlyOneWinner) {
  constexpr int kRounds = 100000;
  std::atomic<int> round{-1};
  std::atomic<int> done{0};
  Timer cancel_side[2];
  Timer expire_side[2];
  bool cancel_won[2] = {false, false};
  bool expire_won[2] = {false, false};
  int failures = 0;

  // Each side waits for the round number, acts on its own copy and reports.
  std::thread expirer([&] {
    for (int r = 0; r < kRounds; ++r) {
      while (round.load(std::memory_order_acquire) != r) std::this_thread::yield();
      expire_won[r & 1] = expire_side[r & 1].Expire();
      done.fetch_add(1, std::memory_order_acq_rel);
    }
  });
  for (int r = 0; r < kRounds; ++r) {
    Timer timer(std::make_shared<bool>(true));
    cancel_side[r & 1] = timer;
    expire_side[r & 1] = timer;
    timer = Timer();
    round.store(r, std::memory_order_release);
    cancel_won[r & 1] = cancel_side[r & 1].Cancel();
    while (done.load(std::memory_order_acquire) != r + 1) std::this_thread::yield();
    if (cancel_won[r & 1] == expire_won[r & 1]) ++failures;
    cancel_side[r & 1] = Timer();
    expire_side[r & 1] = Timer();
  }
  expirer.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
