// The callback thread array: routing by key, the per-worker cap, failing
// tasks, stopping, the queue figures, and tasks added while it stops.
#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "monitor_support.h"
#include "base/deps/monitor/m_monitor.h"
#include "base/deps/utils/nub_thread_array.h"
#include "testsupport/wait.h"

namespace thread_array_cases {

using nub::ThreadArray;
using testsupport::WaitFor;

std::atomic<int> g_deleted{0};
std::atomic<int> g_ran{0};

// Counts its runs and deletions; optionally holds its worker or throws.
class Probe : public ThreadArray::Task {
 public:
  explicit Probe(std::string name, std::atomic<uint32_t>* thread = nullptr) : name_(std::move(name)), thread_(thread) {}
  ~Probe() override { ++g_deleted; }
  void run() override {
    if (thread_) *thread_ = static_cast<uint32_t>(pthread_self());
    ++g_ran;
  }
  const std::string& name() override { return name_; }

 private:
  std::string name_;
  std::atomic<uint32_t>* thread_;
};

std::atomic<bool> g_entered{false};
std::atomic<bool> g_release{false};

class Holder : public Probe {
 public:
  Holder() : Probe("hold") {}
  void run() override {
    g_entered = true;
    while (!g_release) std::this_thread::yield();
  }
};

class Thrower : public Probe {
 public:
  explicit Thrower(bool standard) : Probe("thrower"), standard_(standard) {}
  void run() override {
    if (standard_) throw std::runtime_error("boom");
    throw 7;
  }

 private:
  bool standard_;
};

std::vector<std::pair<unsigned int, unsigned int>> Queues() {
  std::vector<std::pair<unsigned int, unsigned int>> q;
  ThreadArray::instance().getQueueSize(q);
  return q;
}

class QlinkThreadArray : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override {
    g_release = true;
    ThreadArray::instance().stop();
    nub::Thread::waitForAllQuit();
  }
};

TEST_F(QlinkThreadArray, NoWorkersRefuseAndDeleteTasks) {
  ThreadArray::instance().start(0, 5000);
  EXPECT_TRUE(monitortest::Logged(nub::LOG_INFO, "work threads num: 0"));
  EXPECT_FALSE(ThreadArray::instance().addTask(3, new Probe("t")));
  EXPECT_EQ(g_deleted.load(), 1);
  EXPECT_EQ(g_ran.load(), 0);
  EXPECT_TRUE(Queues().empty());
}

TEST_F(QlinkThreadArray, KeysChooseWorkersAndQueueFiguresFollowIndexOrder) {
  ThreadArray::instance().start(4, 5000);
  ASSERT_TRUE(WaitFor([] {
    auto q = Queues();
    if (q.size() != 4) return false;
    for (const auto& e : q)
      if (e.first == 0) return false;
    return true;
  }));
  const auto queues = Queues();
  struct Case {
    unsigned long key;
    size_t worker;
  };
  const Case cases[] = {{1, 1}, {5, 1}, {0, 0}, {4, 0}, {6, 2}, {7, 3}, {0xFFFFFFFFFFFFFFFFul, 3}};
  for (const Case& c : cases) {
    std::atomic<uint32_t> thread{0};
    ASSERT_TRUE(ThreadArray::instance().addTask(c.key, new Probe("route", &thread)));
    ASSERT_TRUE(WaitFor([&] { return thread.load() != 0; }));
    EXPECT_EQ(thread.load(), queues[c.worker].first) << "key " << c.key;
  }
  for (const auto& e : queues) EXPECT_EQ(e.second, 0u);
}

TEST_F(QlinkThreadArray, CapAcceptsThreeMoreTasksBehindABlockedOne) {
  ThreadArray::instance().start(1, 2);
  ASSERT_TRUE(ThreadArray::instance().addTask(0, new Holder));
  ASSERT_TRUE(WaitFor([] { return g_entered.load(); }));
  for (unsigned waiting = 0; waiting < 3; ++waiting) {
    EXPECT_EQ(Queues().at(0).second, waiting);
    EXPECT_TRUE(ThreadArray::instance().addTask(0, new Probe("queued")));
  }
  EXPECT_FALSE(ThreadArray::instance().addTask(0, new Probe("refused")));
  EXPECT_EQ(g_deleted.load(), 1);
  EXPECT_EQ(Queues().at(0).second, 3u);
  g_release = true;
  ASSERT_TRUE(WaitFor([] { return g_ran.load() == 3; }));
  EXPECT_TRUE(WaitFor([] { return g_deleted.load() == 5; }));
}

TEST_F(QlinkThreadArray, ThrowingTaskIsReportedAndTheWorkerGoesOn) {
  struct Case {
    bool standard;
    std::string expected;
  };
  const Case cases[] = {{true, "thread index: 0 task: thrower execute failed, error: boom"},
                        {false, "thread index: 0 task: thrower execute failed"}};
  ThreadArray::instance().start(1, 100);
  for (const Case& c : cases) {
    const int ran = g_ran.load();
    const int deleted = g_deleted.load();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ThreadArray::instance().addTask(0, new Thrower(c.standard)));
    ASSERT_TRUE(ThreadArray::instance().addTask(0, new Probe("next")));
    ASSERT_TRUE(WaitFor([&] { return g_ran.load() == ran + 1 && g_deleted.load() == deleted + 2; }));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
  }
}

TEST_F(QlinkThreadArray, StopDeletesQueuedTasksUnrunAndRefusesLaterOnes) {
  ThreadArray::instance().start(1, 100);
  ASSERT_TRUE(ThreadArray::instance().addTask(0, new Holder));
  ASSERT_TRUE(WaitFor([] { return g_entered.load(); }));
  ASSERT_TRUE(ThreadArray::instance().addTask(0, new Probe("left")));
  ASSERT_TRUE(ThreadArray::instance().addTask(0, new Probe("left")));
  ThreadArray::instance().stop();
  EXPECT_TRUE(Queues().empty());
  EXPECT_FALSE(ThreadArray::instance().addTask(0, new Probe("late")));
  g_release = true;
  nub::Thread::waitForAllQuit();
  EXPECT_TRUE(WaitFor([] { return g_deleted.load() == 4; }));
  EXPECT_EQ(g_ran.load(), 0);
}

// Tasks added from other threads while the pool stops are either run or
// deleted, never handed to a worker that is gone.
TEST_F(QlinkThreadArray, TasksAddedWhileStoppingAreRunOrDeleted) {
  ThreadArray::instance().start(3, 100000);
  std::atomic<bool> go{false};
  std::atomic<int> added{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p) {
    producers.emplace_back([&, p] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < 2000; ++i) {
        ThreadArray::instance().addTask(static_cast<unsigned long>(p + i), new Probe("late"));
        ++added;
      }
    });
  }
  go = true;
  while (added.load() < 1000) std::this_thread::yield();
  ThreadArray::instance().stop();
  for (auto& t : producers) t.join();
  nub::Thread::waitForAllQuit();
  EXPECT_TRUE(WaitFor([] { return g_deleted.load() == 8000; }));
  EXPECT_LE(g_ran.load(), 8000);
  EXPECT_TRUE(Queues().empty());
}

TEST_F(QlinkThreadArray, TasksAreTimedAndMarkedWhileTheyRun) {
  ThreadArray::instance().start(1, 100);
  ASSERT_TRUE(ThreadArray::instance().addTask(0, new Holder));
  ASSERT_TRUE(WaitFor([] { return g_entered.load(); }));
  std::map<unsigned int, mo::ThreadMonitor::ThreadItem> running;
  EXPECT_TRUE(mo::ThreadMonitor::instance().getStatus(running));
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running.begin()->second.task, "hold");
  g_release = true;
  mo::PerfStat::PerfItem item;
  ASSERT_TRUE(WaitFor([&] { return mo::PerfStat::instance().getResult("hold:1004", item); }));
  EXPECT_EQ(item.cnt, 1u);
  EXPECT_EQ(item.err, 0u);
  EXPECT_TRUE(WaitFor([&] {
    running.clear();
    return !mo::ThreadMonitor::instance().getStatus(running);
  }));
}

}  // namespace thread_array_cases
