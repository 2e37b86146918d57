// The io scheduler: routing, queue caps, synchronous calls, failing tasks,
// wake-ups, stopping, and the managers of its workers. Every case runs in
// its own process, since a stopped scheduler stays stopped.
#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_framework.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_selector.h"
#include "testsupport/wait.h"

namespace scheduler_cases {

using net::Scheduler;

uint32_t Self() { return static_cast<uint32_t>(pthread_self()); }

void RecordThread(const int&, uint32_t& out) { out = Self(); }

std::vector<uint32_t> WorkerIds() {
  std::vector<std::pair<unsigned int, unsigned int>> q;
  Scheduler::instance().getQueueSize(q);
  std::vector<uint32_t> ids;
  for (const auto& e : q) ids.push_back(e.first);
  return ids;
}

// A task that holds its worker until released.
struct Latch {
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
};
Latch g_latch;
void HoldWorker(const int&) {
  g_latch.entered = true;
  while (!g_latch.release) std::this_thread::yield();
}

std::atomic<int> g_ran{0};
void CountRun(const int&) { ++g_ran; }

class QlinkScheduler : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override {
    g_latch.release = true;
    Scheduler::instance().stop();
    nub::Thread::waitForAllQuit();
  }
};

TEST_F(QlinkScheduler, RoutingIdsPickIoWorkers) {
  Scheduler::instance().start(3, 100);
  ASSERT_EQ(Scheduler::instance().workers(), 4u);
  EXPECT_EQ(net::Manager::_step, 3u);
  struct Case {
    unsigned int id;
    size_t worker;
  };
  std::vector<uint32_t> ran;
  for (Case c : {Case{0, 1}, Case{2, 3}, Case{3, 1}, Case{5, 3}, Case{1, 2}}) {
    uint32_t tid = 0;
    ASSERT_TRUE(Scheduler::instance().schedule(c.id, &RecordThread, 0, tid, "where"));
    ran.push_back(tid);
    EXPECT_EQ(tid, WorkerIds().at(c.worker)) << "id " << c.id;
  }
  EXPECT_NE(ran[0], ran[1]);
  EXPECT_NE(ran[0], Self());
  EXPECT_NE(WorkerIds().at(0), ran[0]);
}

TEST_F(QlinkScheduler, NoIoWorkerRefusesEverything) {
  Scheduler::instance().start(0, 100);
  EXPECT_EQ(Scheduler::instance().workers(), 1u);
  EXPECT_EQ(net::Manager::_step, 1u);
  uint32_t tid = 0;
  EXPECT_FALSE(Scheduler::instance().schedule(0u, &RecordThread, 0, tid, "sync"));
  EXPECT_FALSE(Scheduler::instance().schedule(1u, &CountRun, 0, "async"));
  EXPECT_EQ(tid, 0u);
  EXPECT_EQ(g_ran, 0);
}

TEST_F(QlinkScheduler, FrameworkStartsOneIoWorkerPerProcessor) {
  net::Framework::start(0);
  EXPECT_EQ(Scheduler::instance().workers(), 2u);
  int n = 0;
  for (const auto& l : qlinktest::Captured()) {
    if (l.level == nub::LOG_INFO && l.text == "system cpu size is 1") ++n;
  }
  EXPECT_EQ(n, 1);
  uint32_t tid = 0;
  EXPECT_TRUE(Scheduler::instance().schedule(7u, &RecordThread, 0, tid, "sync"));
  EXPECT_EQ(tid, WorkerIds().at(1));
}

TEST_F(QlinkScheduler, QueueTakesCapPlusOneTasks) {
  const int cap = 3;
  Scheduler::instance().start(1, cap);
  ASSERT_TRUE(Scheduler::instance().schedule(0u, &HoldWorker, 0, "latch"));
  ASSERT_TRUE(testsupport::WaitFor([] { return g_latch.entered.load(); }));
  for (int i = 0; i <= cap; ++i) EXPECT_TRUE(Scheduler::instance().schedule(0u, &CountRun, i, "count")) << i;
  std::vector<std::pair<unsigned int, unsigned int>> q;
  Scheduler::instance().getQueueSize(q);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1].second, static_cast<unsigned int>(cap + 1));
  EXPECT_EQ(q[0].second, 0u);
  EXPECT_FALSE(Scheduler::instance().schedule(0u, &CountRun, 99, "over"));
  g_latch.release = true;
  ASSERT_TRUE(testsupport::WaitFor([] { return g_ran.load() == cap + 1; }));
  // The refused task never runs: a synchronous task behind it sees the count.
  uint32_t tid = 0;
  ASSERT_TRUE(Scheduler::instance().schedule(0u, &RecordThread, 0, tid, "after"));
  EXPECT_EQ(g_ran, cap + 1);
}

TEST_F(QlinkScheduler, StoppedSchedulerRefuses) {
  Scheduler::instance().start(1, 100);
  // The io worker is past its set-up before the restart below rewrites the
  // worker count.
  uint32_t up = 0;
  ASSERT_TRUE(Scheduler::instance().schedule(0u, &RecordThread, 0, up, "up"));
  Scheduler::instance().stop();
  EXPECT_EQ(Scheduler::instance().workers(), 0u);
  EXPECT_FALSE(Scheduler::instance().schedule(0u, &CountRun, 0, "late"));
  uint32_t tid = 0;
  EXPECT_FALSE(Scheduler::instance().schedule(0u, &RecordThread, 0, tid, "late sync"));
  Scheduler::instance().start(1, 100);
  EXPECT_FALSE(Scheduler::instance().schedule(0u, &CountRun, 0, "restarted"));
  Scheduler::instance().stop();
  nub::Thread::waitForAllQuit();
  EXPECT_EQ(g_ran, 0);
  EXPECT_EQ(tid, 0u);
}

void Double(const int& a, int& b) {
  // Some work on the worker before the result lands.
  std::this_thread::yield();
  b = a * 2;
}

TEST_F(QlinkScheduler, SynchronousScheduleReturnsAfterTheTaskRan) {
  Scheduler::instance().start(2, 100);
  for (int i = 1; i <= 20; ++i) {
    int out = 0;
    ASSERT_TRUE(Scheduler::instance().schedule(static_cast<unsigned int>(i), &Double, i, out, "double"));
    EXPECT_EQ(out, 2 * i);
  }
}

TEST_F(QlinkScheduler, SynchronousTaskDroppedUnrunReportsFailure) {
  Scheduler::instance().start(1, 100);
  ASSERT_TRUE(Scheduler::instance().schedule(0u, &HoldWorker, 0, "latch"));
  ASSERT_TRUE(testsupport::WaitFor([] { return g_latch.entered.load(); }));
  std::atomic<int> result{-1};
  int out = 0;
  std::thread caller([&] { result = Scheduler::instance().schedule(0u, &Double, 4, out, "dropped") ? 1 : 0; });
  ASSERT_TRUE(testsupport::WaitFor([] {
    std::vector<std::pair<unsigned int, unsigned int>> q;
    Scheduler::instance().getQueueSize(q);
    return q.size() == 2 && q[1].second == 1;
  }));
  Scheduler::instance().stop();
  g_latch.release = true;
  caller.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out, 0) << "the function never ran";
}

struct Named : Scheduler::Task {
  std::string n = "t";
  int run() override { throw std::runtime_error("x"); }
  const std::string& name() override { return n; }
};

TEST_F(QlinkScheduler, ThrowingTaskIsPrintedAndTheNextRuns) {
  Scheduler::instance().start(1, 100);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(Scheduler::instance().schedule(0u, new Named()));
  uint32_t tid = 0;
  ASSERT_TRUE(Scheduler::instance().schedule(0u, &RecordThread, 0, tid, "next"));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(tid, WorkerIds().at(1));
  EXPECT_EQ(out, "task name: t happen error: x");
}

void ReadRounds(const int&, uint64_t& out) { out = net::Selector::me()->rounds(); }
std::atomic<uint64_t> g_rounds{0};
std::atomic<bool> g_woken{false};
void MarkRounds(const int&) {
  g_rounds = net::Selector::me()->rounds();
  g_woken = true;
}

TEST_F(QlinkScheduler, PipeWakesAnIdleWorker) {
  Scheduler::instance().start(1, 100);
  // Let the worker settle into idle 50 ms rounds.
  uint64_t before = 0;
  ASSERT_TRUE(Scheduler::instance().schedule(0u, &ReadRounds, 0, before, "rounds"));
  ASSERT_TRUE(testsupport::WaitFor([&] {
    uint64_t now = 0;
    Scheduler::instance().schedule(0u, &ReadRounds, 0, now, "rounds");
    return now >= before + 2;
  }));
  ASSERT_TRUE(Scheduler::instance().schedule(0u, &ReadRounds, 0, before, "rounds"));
  ASSERT_TRUE(Scheduler::instance().schedule(0u, &MarkRounds, 0, "mark"));
  ASSERT_TRUE(testsupport::WaitFor([] { return g_woken.load(); }));
  // Without the pipe the task would wait for the one-second tick, some 20
  // rounds of 50 ms.
  EXPECT_LT(g_rounds - before, 10u);
}

void ThreeIds(const int&, std::vector<unsigned int>& out) {
  net::Manager* m = net::Manager::get(0);
  for (int i = 0; i < 3; ++i) out.push_back(m->getConnectionId());
}

TEST_F(QlinkScheduler, WorkerManagersHandOutIdsRoutedBackToThem) {
  Scheduler::instance().start(3, 100);
  std::vector<unsigned int> ids;
  ASSERT_TRUE(Scheduler::instance().schedule(1u, &ThreeIds, 0, ids, "ids"));
  EXPECT_EQ(ids, (std::vector<unsigned int>{4, 7, 10}));
  const uint32_t second = WorkerIds().at(2);
  for (unsigned int id : ids) {
    uint32_t tid = 0;
    ASSERT_TRUE(Scheduler::instance().schedule(id, &RecordThread, 0, tid, "back"));
    EXPECT_EQ(tid, second) << id;
  }
}

TEST_F(QlinkScheduler, MemberTasksRunWithACopiedArgument) {
  struct Sink {
    std::atomic<int> sum{0};
    void add(const int& v) { sum += v; }
  } sink;
  Scheduler::instance().start(2, 100);
  for (int v = 1; v <= 4; ++v) {
    ASSERT_TRUE(Scheduler::instance().schedule(static_cast<unsigned int>(v), &sink, &Sink::add, v, "add"));
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return sink.sum.load() == 10; }));
}

}  // namespace scheduler_cases
