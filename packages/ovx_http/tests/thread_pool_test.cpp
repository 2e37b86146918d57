#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ovx_http/common/task_queue/task_queue.h"
#include "ovx_http/common/thread_pool/thread_pool.h"
#include "kvlog/log.h"
#include "testsupport/log_file.h"

namespace ovx_http {
namespace {

using testsupport::GrepOwnLog;
using testsupport::ReadOwnLog;

int CountThreads(const std::string& name) {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/task");
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string comm;
    std::getline(in, comm);
    if (comm == name) ++count;
  }
  ::closedir(dir);
  return count;
}

int CountAllThreads() {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/task");
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(dir);
  return count;
}

// Waits until pred holds or about two seconds pass.
template <typename Pred>
bool Eventually(Pred pred) {
  for (int i = 0; i < 200; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return pred();
}

// Index of the first log line holding text after line `from`, or -1.
int FindLine(const std::vector<std::string>& lines, const std::string& text, int from = -1) {
  for (int i = from + 1; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i].find(text) != std::string::npos) return i;
  }
  return -1;
}

TEST(ThreadPoolTest, ZeroMinimumStartsEmpty) {
  ThreadPool pool(0, 0);
  std::promise<void> ran;
  pool.PushTask([&] { ran.set_value(); });
  ASSERT_EQ(ran.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const auto lines = ReadOwnLog();
  const int a = FindLine(lines, "thread_pool min count must greater than 0");
  const int b = FindLine(lines, "thread_pool max_count < min_count, will set min_count", a);
  const int c = FindLine(lines, "thread_pool thread count: [1, 1]", b);
  const int d = FindLine(lines, "task_queues is empty", c);
  EXPECT_GE(a, 0);
  EXPECT_GT(b, a);
  EXPECT_GT(c, b);
  EXPECT_GT(d, c);
  EXPECT_NE(lines[a].find("[E]"), std::string::npos) << lines[a];
}

TEST(ThreadPoolTest, MaximumBelowMinimumTakesMinimum) {
  ThreadPool pool(5, 3);
  EXPECT_EQ(GrepOwnLog("thread_pool min count must greater than 0").size(), 0u);
  EXPECT_EQ(GrepOwnLog("thread_pool max_count < min_count, will set min_count").size(), 1u);
  EXPECT_EQ(GrepOwnLog("thread_pool thread count: [5, 5]").size(), 1u);
  EXPECT_TRUE(Eventually([] { return CountThreads("ovxHttpTask") == 5; })) << CountThreads("ovxHttpTask");
}

TEST(ThreadPoolTest, GrowsWhenBusyAndShrinksWhenIdle) {
  ThreadPool pool(1, 30);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  for (int i = 0; i < 3; ++i) {
    pool.PushTask([&, released] {
      ++started;
      released.wait();
      ++finished;
    });
  }
  ASSERT_TRUE(Eventually([&] { return started == 3; })) << "three tasks must run at once";
  EXPECT_EQ(GrepOwnLog("add ovx_http woker, new worker size: 1 -> 2").size(), 1u);
  EXPECT_EQ(GrepOwnLog("add ovx_http woker, new worker size: 2 -> 3").size(), 1u);
  EXPECT_EQ(CountThreads("ovxHttpTask"), 3);

  release.set_value();
  ASSERT_TRUE(Eventually([&] { return finished == 3; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // counters drop after the task returns

  std::promise<std::string> comm;
  pool.PushTask([&] {
    std::ifstream in("/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/comm");
    std::string name;
    std::getline(in, name);
    comm.set_value(name);
  });
  auto future = comm.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(future.get(), "ovxHttpTask");
  EXPECT_EQ(GrepOwnLog("remove ovx_http woker, worker size: 3 -> 1").size(), 1u);
  EXPECT_TRUE(Eventually([] { return CountThreads("ovxHttpTask") == 1; }));
}

// Pushes from many threads while the pool grows and shrinks: every task runs.
TEST(ThreadPoolTest, EveryTaskRunsUnderConcurrentPushes) {
  std::atomic<int> ran{0};
  constexpr int kThreads = 8;
  constexpr int kTasks = 400;
  {
    ThreadPool pool(1, 4);
    std::vector<std::thread> pushers;
    for (int t = 0; t < kThreads; ++t) {
      pushers.emplace_back([&, t] {
        for (int i = 0; i < kTasks; ++i) {
          pool.PushTask([&, i] {
            if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ran;
          });
          if ((i + t) % 97 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
      });
    }
    for (auto& p : pushers) p.join();
    EXPECT_TRUE(Eventually([&] { return ran == kThreads * kTasks; })) << ran;
  }
  EXPECT_TRUE(Eventually([] { return CountThreads("ovxHttpTask") == 0; }));
}

// A stopped queue's worker ends even when it was about to wait, and drops
// the tasks still waiting.
TEST(TaskQueueTest, StopEndsWorkerAndDropsWaitingTasks) {
  // The logger's own thread starts with the first line logged and takes that
  // thread's name; log here first so it is not named after a worker.
  kvlog::v3::Flush();
  const int baseline = CountAllThreads();
  std::atomic<int> ran{0};
  for (int round = 0; round < 200; ++round) {
    TaskQueue queue;
    if (round % 2 == 0) queue.PushTask([&] { ++ran; });
  }
  // Workers that had not started yet count too: they must all end.
  EXPECT_TRUE(Eventually([&] { return CountAllThreads() == baseline; })) << CountAllThreads() << " " << baseline;

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> later{0};
  {
    TaskQueue queue;
    queue.PushTask([released] { released.wait(); });
    queue.PushTask([&] { ++later; });
    EXPECT_EQ(queue.GetTaskSize(), 2u);
  }
  release.set_value();
  EXPECT_TRUE(Eventually([&] { return CountAllThreads() == baseline; }));
  EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace ovx_http
