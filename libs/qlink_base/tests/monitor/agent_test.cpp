// The monitor agent, the control options, the periodic timers on the
// scheduler's timer worker, and the monitor started whole.
#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "monitor_support.h"
#include "base/deps/monitor/m_agent.h"
#include "base/deps/monitor/m_metrics.h"
#include "base/deps/monitor/m_monitor.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_timer_handler.h"
#include "source_hooks.h"
#include "testsupport/wait.h"

namespace agent_cases {

using monitortest::Reports;
using testsupport::WaitFor;

std::atomic<int> g_inside{0};
std::atomic<bool> g_overlap{false};
std::atomic<bool> g_gate{true};
std::atomic<int> g_calls{0};

bool SerialCallback(int type, const nub::Json::Value& body) {
  if (++g_inside > 1) g_overlap = true;
  ++g_calls;
  while (!g_gate) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::microseconds(200));
  monitortest::RecordReport(type, body);
  --g_inside;
  return true;
}

nub::Json::Value Numbered(int n) {
  nub::Json::Value v;
  v["n"] = n;
  return v;
}

class QlinkAgent : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override {
    g_gate = true;
    mo::finalize();
    net::Scheduler::instance().stop();
    nub::Thread::waitForAllQuit();
  }
};

TEST_F(QlinkAgent, ReportsReachTheCallbackOneAtATimeInQueueOrder) {
  mo::Agent& agent = mo::Agent::instance();
  ASSERT_TRUE(monitortest::StartAgent(SerialCallback));
  for (int n = 0; n < 30; ++n) {
    switch (n % 3) {
      case 0: agent.createLogTask(Numbered(n)); break;
      case 1: agent.createPerfTask(Numbered(n)); break;
      default: agent.createDataTask(Numbered(n)); break;
    }
  }
  ASSERT_TRUE(WaitFor([] { return Reports().size() == 30; }));
  const auto reports = Reports();
  for (int n = 0; n < 30; ++n) {
    EXPECT_EQ(reports[n].body["n"].asInt(), n);
    EXPECT_EQ(reports[n].type, n % 3 + 1);
  }
  EXPECT_FALSE(g_overlap.load());
  EXPECT_TRUE(monitortest::Logged(nub::LOG_INFO, "monitor thread start"));
}

TEST_F(QlinkAgent, WithoutCallbackReportsAreTakenAndDestroyed) {
  mo::Agent& agent = mo::Agent::instance();
  ASSERT_TRUE(monitortest::StartAgent(nullptr));
  for (int n = 0; n < 5; ++n) agent.createLogTask(Numbered(n));
  EXPECT_TRUE(WaitFor([&] { return agent.size() == 0; }));
}

TEST_F(QlinkAgent, ThousandWaitingDropPerfAndDataButNotLogBatches) {
  // No thread: the reports stay queued.
  mo::Agent& agent = mo::Agent::instance();
  for (int n = 0; n < 999; ++n) agent.createLogTask(Numbered(n));
  agent.createPerfTask(Numbered(999));
  ASSERT_EQ(agent.size(), 1000u);
  agent.createPerfTask(Numbered(1000));
  EXPECT_EQ(agent.size(), 1000u);
  agent.createDataTask(Numbered(1001));
  EXPECT_EQ(agent.size(), 1000u);
  agent.createLogTask(Numbered(1002));
  EXPECT_EQ(agent.size(), 1001u);
}

TEST_F(QlinkAgent, FinalizeDropsWaitingReports) {
  g_gate = false;
  mo::Agent& agent = mo::Agent::instance();
  ASSERT_TRUE(monitortest::StartAgent(SerialCallback));
  agent.createLogTask(Numbered(0));
  ASSERT_TRUE(WaitFor([] { return g_calls.load() == 1; }));
  for (int n = 1; n <= 3; ++n) agent.createDataTask(Numbered(n));
  mo::finalize();
  g_gate = true;
  ASSERT_TRUE(WaitFor([] { return monitortest::Logged(nub::LOG_INFO, "monitor thread exit, queue size: 3"); }));
  EXPECT_EQ(g_calls.load(), 1);
  EXPECT_EQ(agent.size(), 0u);
}

TEST_F(QlinkAgent, ControlOptionsSetTheThreeFlagsFromTheLowBits) {
  struct Case {
    unsigned long long options;
    bool data, perf, warnings;
  };
  const Case cases[] = {{7, true, true, true},      {0, false, false, false}, {1, true, false, false},
                        {2, false, true, false},    {4, false, false, true},  {8, false, false, false},
                        {13, true, false, true},    {0xFFFFFFFFFFFFFFFFull, true, true, true}};
  for (const Case& c : cases) {
    mo::setCtrlOption(c.options);
    EXPECT_EQ(mo::DataStat::instance().enabled(), c.data) << c.options;
    EXPECT_EQ(mo::PerfStat::instance().enabled(), c.perf) << c.options;
    EXPECT_EQ(mo::LogMerge::instance().enabled(), c.warnings) << c.options;
    EXPECT_TRUE(monitortest::Logged(nub::LOG_INFO, "init ctrl option:" + std::to_string(c.options)));
  }
}

// A periodic object that counts its ticks and the thread they ran on.
struct Ticker {
  std::atomic<int> ticks{0};
  std::atomic<bool> otherThread{false};
  std::atomic<uint32_t> expected{0};
  int failAt = 0;
  bool standard = true;
  bool onTimer() {
    if (static_cast<uint32_t>(pthread_self()) != expected.load()) otherThread = true;
    const int n = ++ticks;
    if (n == failAt) {
      if (standard) throw std::runtime_error("bad tick");
      throw 1;
    }
    return true;
  }
};

TEST_F(QlinkAgent, AThrowingTimerStopsAndTheOthersKeepRunningOnWorkerZero) {
  net::Scheduler::instance().start(1, 100);
  std::vector<std::pair<unsigned int, unsigned int>> q;
  ASSERT_TRUE(WaitFor([&] {
    q.clear();
    net::Scheduler::instance().getQueueSize(q);
    return q.size() == 2 && q[0].first != 0;
  }));
  Ticker tickers[5];
  const char* names[5] = {"dataStat", "perfStat", "logMerge", "queueMonitor", "threadMonitor"};
  tickers[2].failAt = 3;
  tickers[4].failAt = 2;
  tickers[4].standard = false;
  for (int i = 0; i < 5; ++i) {
    tickers[i].expected = q[0].first;
    ASSERT_TRUE(net::TimerHandler::bind(&tickers[i], &Ticker::onTimer, 10, names[i]));
  }
  ASSERT_TRUE(WaitFor([&] {
    for (int i : {0, 1, 3})
      if (tickers[i].ticks.load() < 20) return false;
    return true;
  }));
  EXPECT_EQ(tickers[2].ticks.load(), 3);
  EXPECT_EQ(tickers[4].ticks.load(), 2);
  for (const auto& t : tickers) EXPECT_FALSE(t.otherThread.load());
  EXPECT_TRUE(monitortest::Logged(nub::LOG_ERROR, "logMerge timer throw an exception bad tick"));
  EXPECT_TRUE(monitortest::Logged(nub::LOG_WARN, "return false, need to stop timer: logMerge"));
  EXPECT_TRUE(monitortest::Logged(nub::LOG_ERROR, "threadMonitor timer throw an exception"));
  EXPECT_TRUE(monitortest::Logged(nub::LOG_WARN, "return false, need to stop timer: threadMonitor"));
  EXPECT_EQ(monitortest::CountLogged("return false, need to stop timer: "), 2u);
  net::Scheduler::instance().stop();
  nub::Thread::waitForAllQuit();
}

TEST_F(QlinkAgent, NoTimerWhileTheSchedulerIsStopped) {
  Ticker ticker;
  EXPECT_FALSE(net::TimerHandler::bind(&ticker, &Ticker::onTimer, 10, "never"));
  net::Scheduler::instance().start(1, 100);
  net::Scheduler::instance().stop();
  EXPECT_FALSE(net::TimerHandler::bind(&ticker, &Ticker::onTimer, 10, "never"));
  EXPECT_EQ(ticker.ticks.load(), 0);
}

// Started whole with short periods, the monitor delivers all three report types.
void NoQueues(std::vector<std::pair<unsigned int, unsigned int>>&) {}

TEST_F(QlinkAgent, InitializeDeliversLogPerfAndDataReports) {
  // The queue figures stay out: stopping the scheduler at the end must not
  // meet a tick that reads its workers.
  mo::probe::setQueueSources(NoQueues, NoQueues);
  net::Scheduler::instance().start(1, 100);
  mo::probe::setTimerPeriods(100, 10);
  mo::initialize(monitortest::RecordReport);
  mo::setCtrlOption(3);
  mo::setStatData("sample", 4);
  mo::PerfStat::instance().setCost(1, "call", 12, false);
  mo::LogMerge::instance().openLog(nub::LOG_ERROR, 600);
  NUB_LOG_ERROR << "collected line";
  auto has = [](int type) {
    for (const auto& r : Reports())
      if (r.type == type) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor([&] { return has(1) && has(2) && has(3); }));
  for (const auto& r : Reports()) {
    if (r.type == 2) {
      EXPECT_EQ(r.body["name"].asString(), "call:1");
      EXPECT_EQ(r.body["err"].asUInt(), 1u);
    } else if (r.type == 3) {
      EXPECT_EQ(r.body["name"].asString(), "sample");
      EXPECT_EQ(r.body["sum"].asInt64(), 4);
    } else {
      ASSERT_TRUE(r.body.isArray());
      bool found = false;
      for (const auto& entry : r.body) found = found || entry["log"].asString().find("collected line") != std::string::npos;
      EXPECT_TRUE(found);
    }
  }
  mo::finalize();
}

}  // namespace agent_cases
