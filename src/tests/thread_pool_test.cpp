// The resizable worker pool: growth, names, failures, and its destruction
// with work still queued.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "utils/thread_pool/thread_pool.h"

namespace {

size_t PoolLogLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

std::string ThreadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

// Tasks that hold their worker until the gate opens; a gate that goes
// unopened (a failed assertion) opens when it is destroyed, so declare it
// after the pool.
class Gate {
 public:
  ~Gate() {
    if (!opened_flag_) promise_.set_value();
  }
  std::function<std::string()> Blocker() {
    return [started = started_, opened = opened_] {
      ++*started;
      opened.wait();
      return ThreadName();
    };
  }
  void Open() {
    opened_flag_ = true;
    promise_.set_value();
  }
  int started() const { return started_->load(); }

 private:
  std::shared_ptr<std::atomic<int>> started_ = std::make_shared<std::atomic<int>>(0);
  bool opened_flag_ = false;
  std::promise<void> promise_;
  std::shared_future<void> opened_ = promise_.get_future().share();
};

TEST(ThreadPoolTest, GrowsOnlyWhileEveryWorkerIsBusy) {
  struct Step {
    int busy_before;  // tasks blocking when the enqueue comes
    bool grows;
  };
  // (0, 5): the first enqueue adds the first worker; blocked tasks add one
  // each up to five; then tasks wait in the queue.
  const Step steps[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {5, false}};
  auto pool = std::make_unique<utils::ThreadPool>(0, 5);
  Gate gate;
  std::vector<std::future<std::string>> results;
  for (const auto& step : steps) {
    ASSERT_TRUE(testsupport::WaitFor([&] { return gate.started() == step.busy_before; }));
    const size_t before = PoolLogLines("thread pool increase");
    results.push_back(pool->enqueue(gate.Blocker()));
    EXPECT_EQ(PoolLogLines("thread pool increase"), before + (step.grows ? 1 : 0)) << step.busy_before;
  }
  EXPECT_EQ(PoolLogLines("thread pool size 5"), 1u);
  EXPECT_EQ(PoolLogLines("thread pool size 6"), 0u);
  EXPECT_EQ(gate.started(), 5);
  gate.Open();
  for (auto& result : results) EXPECT_EQ(result.get(), "pool");
}

TEST(ThreadPoolTest, MinimumStartsAtOnceAndIdleWorkersServe) {
  auto pool = std::make_unique<utils::ThreadPool>(2, 5);
  EXPECT_EQ(PoolLogLines("thread pool size 1"), 1u);
  EXPECT_EQ(PoolLogLines("thread pool size 2"), 1u);
  const size_t before = PoolLogLines("thread pool increase");
  EXPECT_EQ(pool->enqueue([](int a, int b) { return a * b; }, 6, 7).get(), 42);
  EXPECT_EQ(pool->enqueue(ThreadName).get(), "pool");
  EXPECT_EQ(PoolLogLines("thread pool increase"), before);
  EXPECT_EQ(PoolLogLines("thread pool size 3"), 0u);
}

TEST(ThreadPoolTest, TaskExceptionReachesItsFuture) {
  utils::ThreadPool pool(0, 1);
  // Shared, so the stored exception is released here, after the worker let go
  // of the task (libstdc++'s exception_ptr count is invisible to TSan).
  auto failed = pool.enqueue([]() -> int { throw std::logic_error("task failed"); }).share();
  try {
    failed.get();
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "task failed");
  }
  // The worker goes on.
  EXPECT_EQ(pool.enqueue([] { return 3; }).get(), 3);
}

TEST(ThreadPoolTest, DestructionRunsNoQueuedTask) {
  auto pool = std::make_unique<utils::ThreadPool>(0, 2);
  Gate gate;
  auto first = pool->enqueue(gate.Blocker());
  // The second worker comes only while the first is busy.
  ASSERT_TRUE(testsupport::WaitFor([&] { return gate.started() == 1; }));
  auto second = pool->enqueue(gate.Blocker());
  ASSERT_TRUE(testsupport::WaitFor([&] { return gate.started() == 2; }));
  std::atomic<int> queued_ran{0};
  std::vector<std::future<void>> queued;
  for (int i = 0; i < 3; ++i) queued.push_back(pool->enqueue([&] { ++queued_ran; }));

  const size_t start_before = PoolLogLines("thread pool join start");
  const size_t join_before = PoolLogLines("join thread ");
  std::thread destroyer([&] { pool.reset(); });
  // The stop flag is set before the first join begins.
  ASSERT_TRUE(testsupport::WaitFor([&] { return PoolLogLines("join thread ") > join_before; }));
  gate.Open();
  destroyer.join();

  EXPECT_EQ(first.get(), "pool");
  EXPECT_EQ(second.get(), "pool");
  for (auto& f : queued) {
    try {
      f.get();
      ADD_FAILURE() << "a queued task ran";
    } catch (const std::future_error& e) {
      EXPECT_EQ(e.code(), std::future_errc::broken_promise);
    }
  }
  EXPECT_EQ(queued_ran.load(), 0);
  EXPECT_EQ(PoolLogLines("thread pool join start"), start_before + 1);
  const auto joins = testsupport::GrepOwnLog("join thread ");
  ASSERT_EQ(joins.size(), join_before + 4);
  // Each worker's line comes twice, before and after its join.
  auto tail = [](const std::string& line) { return line.substr(line.find("join thread ")); };
  EXPECT_EQ(tail(joins[join_before]), tail(joins[join_before + 1]));
  EXPECT_EQ(tail(joins[join_before + 2]), tail(joins[join_before + 3]));
  EXPECT_NE(tail(joins[join_before]), tail(joins[join_before + 2]));
}

TEST(ThreadPoolTest, PoolWithoutWorkersLogsOnlyTheStart) {
  const size_t start_before = PoolLogLines("thread pool join start");
  const size_t join_before = PoolLogLines("join thread ");
  { utils::ThreadPool pool(0, 3); }
  EXPECT_EQ(PoolLogLines("thread pool join start"), start_before + 1);
  EXPECT_EQ(PoolLogLines("join thread "), join_before);
}

TEST(ThreadPoolTest, EnqueueDuringDestructionThrows) {
  auto pool = std::make_unique<utils::ThreadPool>(0, 5);
  utils::ThreadPool* raw = pool.get();
  std::atomic<bool> looping{false};
  // Keeps enqueueing (and so growing the pool while workers are busy) until
  // the pool refuses.
  auto refused = pool->enqueue([raw, &looping]() -> std::string {
    for (;;) {
      try {
        raw->enqueue([] { std::this_thread::yield(); });
        looping = true;
      } catch (const std::runtime_error& e) {
        return e.what();
      }
    }
  });
  ASSERT_TRUE(testsupport::WaitFor([&] { return looping.load(); }));
  pool.reset();
  EXPECT_EQ(refused.get(), "enqueue on stopped ThreadPool");
}

TEST(ThreadPoolTest, ConcurrentEnqueue) {
  auto pool = std::make_unique<utils::ThreadPool>(0, 5);
  std::atomic<int> ran{0};
  std::vector<std::thread> threads;
  std::vector<std::vector<std::future<int>>> results(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) results[t].push_back(pool->enqueue([&ran, i] {
        ++ran;
        return i;
      }));
    });
  }
  for (auto& t : threads) t.join();
  for (auto& per_thread : results) {
    for (int i = 0; i < 40; ++i) EXPECT_EQ(per_thread[i].get(), i);
  }
  EXPECT_EQ(ran.load(), 320);
  pool.reset();
}

}  // namespace
