#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "mirror_video/client/pipeline_loop.h"

namespace {

using vexa::video::PipelineLoop;

// With and without the spin: every task runs once, on the loop thread, and
// its effects are visible when RunInThisThread returns; after the shutdown
// no task runs and the loop thread is gone.
TEST(PipelineLoop, RunAndWaitFromManyThreadsThenShutdown) {
  for (const auto spin : {std::chrono::microseconds(0), std::chrono::microseconds(50),
                          std::chrono::microseconds(20000)}) {
    SCOPED_TRACE(spin.count());
    PipelineLoop loop("PipelineLoopTest", spin);
    constexpr int kThreads = 4;
    constexpr int kTasks = 500;
    int count = 0;  // loop thread only
    std::atomic<int> off_loop{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
      callers.emplace_back([&] {
        for (int i = 0; i < kTasks; ++i) {
          int seen = -1;
          EXPECT_TRUE(loop.RunInThisThread([&] {
            if (!loop.InLoopThread()) ++off_loop;
            seen = ++count;
          }));
          EXPECT_GT(seen, 0);
        }
      });
    }
    for (auto& c : callers) c.join();
    int total = 0;
    ASSERT_TRUE(loop.RunInThisThread([&] { total = count; }));
    EXPECT_EQ(total, kThreads * kTasks);
    EXPECT_EQ(off_loop.load(), 0);

    // A task that outlasts the spin: the caller sleeps and is woken.
    bool slow_done = false;
    ASSERT_TRUE(loop.RunInThisThread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      slow_done = true;
    }));
    EXPECT_TRUE(slow_done);

    bool final_ran = false;
    loop.Shutdown([&] { final_ran = true; });
    EXPECT_TRUE(final_ran);
    bool late = false;
    EXPECT_FALSE(loop.RunInThisThread([&] { late = true; }));
    EXPECT_FALSE(late);
  }
}

// A task that throws is logged; the loop goes on serving.
TEST(PipelineLoop, ThrowingTaskLeavesTheLoopServing) {
  PipelineLoop loop("PipelineLoopTest", std::chrono::microseconds(50));
  EXPECT_TRUE(loop.RunInThisThread([] { throw std::runtime_error("task fault"); }));
  int value = 0;
  EXPECT_TRUE(loop.RunInThisThread([&] { value = 7; }));
  EXPECT_EQ(value, 7);
}

}  // namespace
