#include "mirror_video/client/pipeline_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <asio/post.hpp>

namespace {

using vexa::video::PipelineLoop;

// How long the loop spins before it sleeps.
struct SpinCase {
  std::chrono::microseconds spin;
};
// The case's name in GoogleTest's listing.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << "spin " << c.spin.count() << " us"; }

class PipelineLoopSpin : public ::testing::TestWithParam<SpinCase> {};

// The hand-off behaves the same whether the idle loop and the waiting caller
// sleep at once or spin first.
TEST_P(PipelineLoopSpin, HandOffRunsOnTheLoopInOrderAndShutdownEndsIt) {
  PipelineLoop loop("PipelineLoopTest", GetParam().spin);
  std::vector<int> order;
  std::atomic<int> off_loop{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(loop.RunInThisThread([&] {
          if (!loop.InLoopThread()) ++off_loop;
          order.push_back(t * 1000 + i);
        }));
      }
    });
  }
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(off_loop.load(), 0);
  ASSERT_EQ(order.size(), 800u);
  // Each caller's tasks in its own order.
  std::vector<int> last(4, -1);
  for (int v : order) {
    EXPECT_GT(v % 1000, last[v / 1000]);
    last[v / 1000] = v % 1000;
  }
  // A task that outlasts the spin: the caller sleeps and is woken.
  bool slow_done = false;
  ASSERT_TRUE(loop.RunInThisThread([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    slow_done = true;
  }));
  EXPECT_TRUE(slow_done);
  // Posted work and a final task still run; the loop then ends.
  std::atomic<int> posted{0};
  for (int i = 0; i < 50; ++i) asio::post(loop.Io(), [&] { ++posted; });
  bool final_ran = false;
  loop.Shutdown([&] { final_ran = true; });
  EXPECT_TRUE(final_ran);
  EXPECT_EQ(posted.load(), 50);
  bool late = false;
  EXPECT_FALSE(loop.RunInThisThread([&] { late = true; }));
  EXPECT_FALSE(late);
}

INSTANTIATE_TEST_SUITE_P(Spins, PipelineLoopSpin,
                         ::testing::Values(SpinCase{std::chrono::microseconds(0)}, SpinCase{PipelineLoop::kSpin},
                                           SpinCase{std::chrono::microseconds(20000)}),
                         [](const ::testing::TestParamInfo<SpinCase>& info) {
                           return "Spin" + std::to_string(info.param.spin.count()) + "us";
                         });

// A task that throws is logged; the loop goes on serving.
TEST(PipelineLoop, ThrowingTaskLeavesTheLoopServing) {
  PipelineLoop loop("PipelineLoopTest", PipelineLoop::kSpin);
  EXPECT_TRUE(loop.RunInThisThread([] { throw std::runtime_error("task fault"); }));
  int value = 0;
  EXPECT_TRUE(loop.RunInThisThread([&] { value = 7; }));
  EXPECT_EQ(value, 7);
}

}  // namespace
