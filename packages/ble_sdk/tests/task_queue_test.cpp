#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ble_sdk/utils/median_filter.h"
#include "ble_sdk/utils/task_queue.h"
#include "ble_test_support.h"
#include "testsupport/wait.h"

namespace {

using namespace std::chrono_literals;

std::string ThreadName() {
  char name[32] = {0};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

// Keeps the queue thread busy until released, so that later work queues up.
struct Gate {
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  void Block(ble::TaskQueue& queue) {
    queue.Post(nullptr, [f = opened] { f.wait(); });
  }
};

TEST(BleTaskQueueTest, PostsRunInOrderOnTheNamedThread) {
  std::vector<int> order;
  std::vector<std::string> names;
  {
    ble::TaskQueue queue("bleq-order");
    for (int i = 0; i < 20; ++i) {
      queue.Post(nullptr, [&, i] {
        order.push_back(i);
        names.push_back(ThreadName());
      });
    }
    queue.Exec([] {});
  }
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(names.front(), "bleq-order");
  EXPECT_TRUE(ble_test::LogHas("TaskQueue bleq-order is running"));
  EXPECT_TRUE(ble_test::LogHas("TaskQueue bleq-order exit"));
}

TEST(BleTaskQueueTest, ExecOnTheQueueThreadRunsInline) {
  ble::TaskQueue queue("bleq-exec");
  std::vector<std::string> steps;
  queue.Exec([&] {
    steps.push_back("outer");
    EXPECT_TRUE(queue.IsCurrent());
    queue.Exec([&] { steps.push_back("inner"); });
    steps.push_back("after");
  });
  EXPECT_EQ(steps, (std::vector<std::string>{"outer", "inner", "after"}));
  EXPECT_FALSE(queue.IsCurrent());
}

TEST(BleTaskQueueTest, PostForADestroyedLifeIsSkipped) {
  std::atomic<int> owned{0};
  std::atomic<int> unowned{0};
  {
    ble::TaskQueue queue("bleq-life");
    Gate gate;
    gate.Block(queue);
    auto life = std::make_unique<Life>();
    queue.Post(life.get(), [&] { ++owned; });
    queue.Post(nullptr, [&] { ++unowned; });
    life.reset();
    gate.open.set_value();
    queue.Exec([] {});
  }
  EXPECT_EQ(owned.load(), 0);
  EXPECT_EQ(unowned.load(), 1);
}

TEST(BleTaskQueueTest, DelayedTasks) {
  std::atomic<int> kept{0};
  std::atomic<int> dropped{0};
  std::atomic<int> replaced{0};
  std::atomic<int> replacement{0};
  // Tasks that must never run wait an hour: only a cancellation keeps them
  // from running, however slow this machine is.
  constexpr auto kNever = std::chrono::hours(1);
  ble::TaskQueue::Timer kept_timer;
  {
    ble::TaskQueue queue("bleq-timer");
    auto pending = queue.PostDelayed(nullptr, kNever, [] {});
    bool flag = false;
    queue.Exec([&] { flag = *pending; });  // the flag belongs to the queue thread
    EXPECT_TRUE(flag);
    pending.reset();
    kept_timer = queue.PostDelayed(nullptr, 20ms, [&] { ++kept; });
    queue.PostDelayed(nullptr, kNever, [&] { ++dropped; });  // handle dropped at once
    auto handle = queue.PostDelayed(nullptr, kNever, [&] { ++replaced; });
    handle = queue.PostDelayed(nullptr, 40ms, [&] { ++replacement; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return kept.load() == 1 && replacement.load() == 1; }));
    queue.Exec([&] { flag = *kept_timer; });
    EXPECT_FALSE(flag);
    ASSERT_TRUE(testsupport::WaitFor([] { return testsupport::GrepOwnLog("Timer error").size() >= 3; }));
  }
  // The queue has run everything it will ever run.
  EXPECT_EQ(kept.load(), 1);
  EXPECT_EQ(dropped.load(), 0);
  EXPECT_EQ(replaced.load(), 0);
  EXPECT_EQ(replacement.load(), 1);
}

TEST(BleTaskQueueTest, DelayedTaskForADestroyedLifeIsSkipped) {
  std::atomic<int> ran{0};
  ble::TaskQueue queue("bleq-dlife");
  Gate gate;  // the timer cannot fire before the Life has gone
  gate.Block(queue);
  auto life = std::make_unique<Life>();
  auto timer = queue.PostDelayed(life.get(), 20ms, [&] { ++ran; });
  life.reset();
  gate.open.set_value();
  std::atomic<bool> marker{false};
  auto later = queue.PostDelayed(nullptr, 60ms, [&] { marker = true; });
  ASSERT_TRUE(testsupport::WaitFor([&] { return marker.load(); }));
  EXPECT_EQ(ran.load(), 0);
}

TEST(BleTaskQueueTest, DestructionWaitsForAHeldPendingTimer) {
  std::atomic<int> ran{0};
  ble::TaskQueue::Timer timer;
  {
    ble::TaskQueue queue("bleq-wait");
    timer = queue.PostDelayed(nullptr, 100ms, [&] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 1);
  EXPECT_FALSE(*timer);  // the queue thread has ended
  timer.reset();         // after the queue: harmless
}

TEST(BleMedianFilterTest, UpperMiddleOfTheWindow) {
  MedianFilter<int> filter(5);
  EXPECT_EQ(filter.GetMedian(), 0);
  // The eighth median is -40 only because the oldest samples left the window.
  const std::vector<std::pair<int, int>> steps{{-60, -60},  {-70, -60}, {-80, -70}, {-90, -70},
                                               {-100, -80}, {-40, -80}, {-40, -80}, {-40, -40}};
  for (const auto& s : steps) {
    filter.Push(s.first);
    EXPECT_EQ(filter.GetMedian(), s.second) << s.first;
  }
  EXPECT_EQ(filter.size(), 5u);
}

}  // namespace
