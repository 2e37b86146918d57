#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "qlink_base/nub_thread.h"
#include "log_capture.h"
#include "testsupport/wait.h"

namespace {

using ::testing::ElementsAre;

struct AtomicCase {
  const char* name;
  long initial;
  long (*op)(volatile long*);
  long result;
  long after;
};

long Cas0To1(volatile long* w) { return nub::Atomic::exchange32(w, 0, 1) ? 1 : 0; }
long AddFive(volatile long* w) { return nub::Atomic::increment32(w, 5); }
long AddOne(volatile long* w) { return nub::Atomic::increment32(w); }
long SubOne(volatile long* w) { return nub::Atomic::decrement32(w); }

TEST(QlinkAtomic, OperationsGiveTheirResultAndLeaveTheWord) {
  const AtomicCase cases[] = {
      {"exchange on a word holding 1 fails", 1, Cas0To1, 0, 1},
      {"exchange on a word holding 0 succeeds", 0, Cas0To1, 1, 1},
      {"increment by 5", 10, AddFive, 15, 15},
      {"increment by 1", 41, AddOne, 42, 42},
      {"decrement to 0", 1, SubOne, 0, 0},
      {"decrement below 0", 0, SubOne, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    volatile long word = c.initial;
    EXPECT_EQ(c.op(&word), c.result);
    EXPECT_EQ(word, c.after);
  }
}

TEST(QlinkSpinLock, GuardsACounterAcrossEightThreads) {
  nub::SpinLock lock;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 100000; ++i) {
        nub::ScopLock<nub::SpinLock> guard(lock);
        ++counter;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(counter, 800000);
}

TEST(QlinkEvent, WaitWithoutLimitReturnsOnlyAfterSetEvent) {
  void* mutex = nub::createMutex();
  void* event = nub::createEvent();
  bool ready = false;
  bool signalled = false;
  int rc = -1;
  bool saw_signal = false;
  std::thread waiter([&] {
    nub::waitMutex(mutex);
    ready = true;
    rc = nub::waitEvent(event, mutex, -1);
    saw_signal = signalled;
    nub::releaseMutex(mutex);
  });
  // Holding the mutex after the waiter set ready means it is inside the wait.
  ASSERT_TRUE(testsupport::WaitFor([&] {
    nub::waitMutex(mutex);
    const bool r = ready;
    nub::releaseMutex(mutex);
    return r;
  }));
  nub::waitMutex(mutex);
  signalled = true;
  EXPECT_EQ(nub::setEvent(event), 0);
  nub::releaseMutex(mutex);
  waiter.join();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(saw_signal);
  nub::destoryEvent(event);
  nub::destoryMutex(mutex);
}

TEST(QlinkEvent, TimedWaitGivesTheTimeOutCodeAfterItsTime) {
  void* mutex = nub::createMutex();
  void* event = nub::createEvent();
  for (int timeout : {0, 50, 1030}) {
    SCOPED_TRACE(timeout);
    nub::waitMutex(mutex);
    const auto start = std::chrono::system_clock::now();
    const int rc = nub::waitEvent(event, mutex, timeout);
    const auto elapsed = std::chrono::system_clock::now() - start;
    nub::releaseMutex(mutex);
    EXPECT_EQ(rc, ETIMEDOUT);
    EXPECT_GE(elapsed, std::chrono::milliseconds(timeout));
  }
  nub::destoryEvent(event);
  nub::destoryMutex(mutex);
}

TEST(QlinkThreadKey, UnsetKeyIsNullAndValuesArePerThread) {
  const unsigned long key = nub::createThreadKey();
  EXPECT_EQ(nub::getTreadKeyValue(key), nullptr);
  int value = 7;
  EXPECT_EQ(nub::setThreadKeyValue(key, &value), 0);
  EXPECT_EQ(nub::getTreadKeyValue(key), &value);
  void* other = &value;
  std::thread([&] { other = nub::getTreadKeyValue(key); }).join();
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(nub::destoryThreadKey(key), 0);
}

TEST(QlinkClock, HelpersReportTheSystemsValues) {
  EXPECT_EQ(nub::getProcessors(), 1);
  const int64_t wall =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  EXPECT_NEAR(static_cast<double>(nub::nowMs()), static_cast<double>(wall), 1000.0);
  const int64_t a = nub::clock();
  nub::sleepMs(20);
  EXPECT_GE(nub::clock() - a, 20);
  uint32_t other = nub::getThreadId();
  std::thread([&] { other = nub::getThreadId(); }).join();
  EXPECT_NE(other, nub::getThreadId());
  EXPECT_EQ(nub::getErrorStr(ENOENT), "No such file or directory");
  EXPECT_EQ(nub::Exception(ENOENT, "").what(), std::string("No such file or directory"));
  EXPECT_EQ(nub::Exception(-3, "io busy").getCode(), -3);
}

// A thread whose body is given; release records itself, then deletes.
class ProbeThread : public nub::Thread {
 public:
  ProbeThread(std::function<void()> body, std::atomic<int>* released) : body_(std::move(body)), released_(released) {}
  void run() override { body_(); }
  void release() override {
    released_->fetch_add(1);
    nub::Thread::release();
  }

 private:
  std::function<void()> body_;
  std::atomic<int>* released_;
};

std::vector<int> g_sleeps;
void CountingSleep(int ms) { g_sleeps.push_back(ms); }

struct ThrowCase {
  const char* name;
  std::function<void()> body;
  const char* text;
};

TEST(QlinkThread, AThrowingBodyIsLoggedAndTheThreadStillEnds) {
  nub::Log::setLogCallback(qlinktest::CaptureA, LOG_TAG_BASE);
  const ThrowCase cases[] = {
      {"standard", [] { throw std::runtime_error("boom"); }, "thread routine happen error: boom"},
      {"other", [] { throw 42; }, "thread routine happen unknown error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> released{0};
    const size_t before = qlinktest::Captured().size();
    (new ProbeThread(c.body, &released))->start();
    ASSERT_TRUE(testsupport::WaitFor([&] { return released.load() == 1; }));
    const auto lines = qlinktest::Captured();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back().text, c.text);
    EXPECT_EQ(lines.back().level, nub::LOG_INFO);
    EXPECT_EQ(lines.back().file, "nub_thread.cpp");
    // The live count is back to 0: no sleep at all.
    g_sleeps.clear();
    nub::Thread::waitForAllQuit(CountingSleep);
    EXPECT_TRUE(g_sleeps.empty());
    const auto after = qlinktest::CapturedTexts();
    EXPECT_THAT(std::vector<std::string>(after.end() - 2, after.end()),
                ElementsAre("thread size: 0", "thread size: 0"));
  }
}

TEST(QlinkThread, WaitForAllQuitGivesUpAfterThirtySleeps) {
  nub::Log::setLogCallback(qlinktest::CaptureA, LOG_TAG_BASE);
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  std::atomic<int> released{0};
  (new ProbeThread(
       [&] {
         running = true;
         while (!stop) nub::sleepMs(1);
       },
       &released))
      ->start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return running.load(); }));
  g_sleeps.clear();
  nub::Thread::waitForAllQuit(CountingSleep);
  EXPECT_EQ(g_sleeps, std::vector<int>(30, 100));
  EXPECT_THAT(qlinktest::CapturedTexts(), ElementsAre("thread size: 1", "thread size: 1"));

  // The real sleeps take their time too.
  const auto start = std::chrono::steady_clock::now();
  nub::Thread::waitForAllQuit();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));

  stop = true;
  ASSERT_TRUE(testsupport::WaitFor([&] { return released.load() == 1; }));
  g_sleeps.clear();
  nub::Thread::waitForAllQuit(CountingSleep);
  EXPECT_TRUE(g_sleeps.empty());
}

// A thread counts from start(), not from when it is first scheduled, so a
// wait right after starting it cannot miss it.
// The probe threads below wait for g_go; the first sleep of a wait sets it
// and waits until the thread is released.
std::atomic<bool> g_go{false};
std::atomic<int> g_released{0};

void SleepReleasingTheThread(int ms) {
  g_sleeps.push_back(ms);
  g_go = true;
  testsupport::WaitFor([] { return g_released.load() == 1; });
}

TEST(QlinkThread, WaitForAllQuitCountsAThreadFromStart) {
  nub::Log::setLogCallback(qlinktest::CaptureA, LOG_TAG_BASE);
  g_go = false;
  g_released = 0;
  (new ProbeThread(
       [] {
         while (!g_go) nub::sleepMs(1);
       },
       &g_released))
      ->start();
  g_sleeps.clear();
  nub::Thread::waitForAllQuit(SleepReleasingTheThread);
  EXPECT_EQ(g_sleeps, std::vector<int>{100});
  EXPECT_THAT(qlinktest::CapturedTexts(), ElementsAre("thread size: 1", "thread size: 0"));
  EXPECT_EQ(g_released.load(), 1);
}

std::vector<std::string> g_ends;

void RecordEnd(void* name) { g_ends.push_back(static_cast<const char*>(name)); }
void RegisterLate(void* name) {
  RecordEnd(name);
  nub::atThreadEnd(0, RecordEnd, const_cast<char*>("late"));
}

TEST(QlinkThreadEnd, EndsRunStageByStageThenWhatTheyRegistered) {
  g_ends.clear();
  std::thread([] {
    nub::atThreadEnd(1, RecordEnd, const_cast<char*>("b1"));
    nub::atThreadEnd(0, RecordEnd, const_cast<char*>("a1"));
    nub::atThreadEnd(1, RecordEnd, const_cast<char*>("b2"));
    nub::atThreadEnd(0, RegisterLate, const_cast<char*>("a2"));
    EXPECT_TRUE(g_ends.empty());
  }).join();
  EXPECT_THAT(g_ends, ElementsAre("a1", "a2", "b1", "b2", "late"));
}

// A Thread's ends run while it still counts as live: waiting for all
// threads to quit also waits for them.
TEST(QlinkThreadEnd, ThreadsEndsRunBeforeItStopsCountingAsLive) {
  nub::Log::setLogCallback(qlinktest::CaptureA, LOG_TAG_BASE);
  static std::atomic<bool> entered{false};
  static std::atomic<bool> done{false};
  entered = g_go = done = false;
  g_released = 0;
  (new ProbeThread(
       [] {
         nub::atThreadEnd(0,
                          [](void*) {
                            entered = true;
                            while (!g_go) nub::sleepMs(1);
                            done = true;
                          },
                          nullptr);
       },
       &g_released))
      ->start();
  ASSERT_TRUE(testsupport::WaitFor([] { return entered.load(); }));
  g_sleeps.clear();
  nub::Thread::waitForAllQuit(SleepReleasingTheThread);
  EXPECT_EQ(g_sleeps, std::vector<int>{100});
  EXPECT_TRUE(done.load());
}

TEST(QlinkThread, LevelAboveInfoSilencesTheThreadLines) {
  nub::Log::setLogCallback(qlinktest::CaptureA, LOG_TAG_BASE);
  nub::Log::setLevel(nub::LOG_WARN);
  std::atomic<int> released{0};
  (new ProbeThread([] { throw std::runtime_error("quiet"); }, &released))->start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return released.load() == 1; }));
  nub::Thread::waitForAllQuit(CountingSleep);
  EXPECT_TRUE(qlinktest::Captured().empty());
}

}  // namespace
