// Blocked tasks with the production thresholds (3000 ms Io, 5000 ms Core and
// External, replacements after 2 s). Only order and loose windows are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "test_util.h"
#include "vexa/executor/executor.h"

using namespace std::chrono_literals;
using vexa::v1::Executor;
using vexa_test::CountThreads;
using vexa_test::CurrentThreadName;
using vexa_test::LogIndex;
using vexa_test::LogLines;
using vexa_test::WaitFor;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(ExecutorSlowTest, CoreTaskOfSixSeconds) {
  Executor executor("Vexa");
  const int threads_before = static_cast<int>(vexa_test::ThreadNames().size());
  executor.Exec("six-second-core-task", [] { std::this_thread::sleep_for(6s); });
  EXPECT_EQ(LogLines("Task from [six-second-core-task] is not complete in 5000 ms, maybe stuck").size(), 1u);
  EXPECT_EQ(LogLines("core work unit is blocked for 5000ms").size(), 1u);
  EXPECT_LT(LogIndex("Task from [six-second-core-task]"), LogIndex("core work unit is blocked for 5000ms"));
  EXPECT_EQ(static_cast<int>(vexa_test::ThreadNames().size()), threads_before);
  EXPECT_EQ(CountThreads("VexaCore"), 1);
}

TEST(ExecutorSlowTest, IoTasksAroundTheThreshold) {
  Executor executor("Vexa");
  executor.Io("one-second-io-task", [] { std::this_thread::sleep_for(1s); });
  executor.Io("long-io-task", [] { std::this_thread::sleep_for(3500ms); });
  EXPECT_TRUE(LogLines("Task from [one-second-io-task]").empty());
  EXPECT_EQ(LogLines("Task from [long-io-task] is not complete in 3000 ms, maybe stuck").size(), 1u);
  EXPECT_EQ(LogLines("io work unit is blocked for 3000ms").size(), 1u);
}

TEST(ExecutorSlowTest, ExternalReplacement) {
  auto executor = std::make_unique<Executor>("Vexa");
  const auto start = Clock::now();
  std::promise<std::pair<std::string, double>> b_started;
  std::promise<std::string> c_thread;
  executor->Callback("task-A", [] { std::this_thread::sleep_for(10s); });
  executor->Callback("task-B", [&] {
    b_started.set_value({CurrentThreadName(), SecondsSince(start)});
    std::this_thread::sleep_for(6s);
  });
  executor->Callback("task-C", [&] { c_thread.set_value(CurrentThreadName()); });

  ASSERT_TRUE(WaitFor([] { return !LogLines("external work unit is blocked for 5000ms").empty(); }, 8s));
  const double reported = SecondsSince(start);
  EXPECT_GT(reported, 4.5);
  EXPECT_LT(reported, 7.0);

  auto b = b_started.get_future().get();
  EXPECT_EQ(b.first, "VexaExternal 1");
  EXPECT_GT(b.second, 6.5);
  EXPECT_LT(b.second, 9.0);

  auto c_future = c_thread.get_future();
  ASSERT_EQ(c_future.wait_for(15s), std::future_status::ready);
  EXPECT_EQ(c_future.get(), "VexaExternal 2");

  const int a_exit = LogIndex(
      "Current thread is blocked by task fromtask-A, current thread will exit, blocked threads count = 0");
  ASSERT_GE(a_exit, 0);
  const int a_gone = LogIndex("Executor VexaExternal exit");
  EXPECT_GT(a_gone, a_exit);
  EXPECT_LT(LogIndex("Executor VexaExternal 1 is running"), a_exit);
  EXPECT_LT(a_exit, LogIndex("Executor VexaExternal 2 is running"));
  EXPECT_EQ(LogLines("external work unit is blocked for 5000ms").size(), 2u);
  executor.reset();
  EXPECT_TRUE(vexa_test::ThreadGone("VexaExternal"));
  EXPECT_TRUE(vexa_test::ThreadGone("VexaExternal 1"));
  EXPECT_TRUE(vexa_test::ThreadGone("VexaExternal 2"));
}

}  // namespace
