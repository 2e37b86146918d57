// The log merge, and the queue and thread monitors, driven tick by tick
// with the monitor's clock set by the test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "monitor_support.h"
#include "base/deps/monitor/m_agent.h"
#include "base/deps/monitor/m_monitor.h"
#include "source_hooks.h"
#include "testsupport/wait.h"

namespace log_merge_cases {

using monitortest::Advance;
using monitortest::Reports;
using testsupport::WaitFor;

class QlinkLogMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    monitortest::UseFakeClock();
  }
  // The agent thread, when started, ends before the process does.
  void TearDown() override {
    mo::finalize();
    nub::Thread::waitForAllQuit();
  }
  // Entries waiting in the log merge, taken off as one batch per printLog.
  std::vector<nub::Json::Value> Batches(int calls) {
    EXPECT_TRUE(monitortest::StartAgent(monitortest::RecordReport));
    for (int i = 0; i < calls; ++i) mo::LogMerge::instance().printLog();
    nub::Json::Value marker;
    marker["end"] = true;
    mo::Agent::instance().createDataTask(marker);
    EXPECT_TRUE(WaitFor([] { return !Reports().empty() && Reports().back().type == 3; }));
    std::vector<nub::Json::Value> out;
    for (const auto& r : Reports())
      if (r.type == 1) out.push_back(r.body);
    return out;
  }
};

void LogAllLevels(const std::string& tag) {
  NUB_LOG_DEBUG << tag << " debug";
  NUB_LOG_INFO << tag << " info";
  NUB_LOG_WARN << tag << " warn";
  NUB_LOG_ERROR << tag << " error";
  NUB_LOG_FATAL << tag << " fatal";
}

TEST_F(QlinkLogMerge, CollectsLinesAtTheOpenedLevelForTheOpenedTime) {
  mo::setCtrlOption(7);
  LogAllLevels("closed");
  EXPECT_EQ(mo::LogMerge::instance().size(), 0u);

  mo::LogMerge::instance().openLog(nub::LOG_WARN, 60);
  const int64_t opened = monitortest::Now();
  LogAllLevels("open");
  Advance(59000);
  NUB_LOG_ERROR << "still open";
  Advance(2000);
  LogAllLevels("expired");

  const auto batches = Batches(1);
  ASSERT_EQ(batches.size(), 1u);
  const nub::Json::Value& batch = batches[0];
  ASSERT_EQ(batch.size(), 4u);
  const char* texts[] = {"open warn", "open error", "open fatal", "still open"};
  const int levels[] = {2, 3, 4, 3};
  for (unsigned i = 0; i < 4; ++i) {
    const std::string line = batch[i]["log"].asString();
    EXPECT_NE(line.find(std::string("] ") + texts[i] + "\n"), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(batch[i]["level"].asInt(), levels[i]);
    EXPECT_EQ(batch[i]["time"].asInt64(), i < 3 ? opened : opened + 59000);
    EXPECT_EQ(batch[i].getMemberNames().size(), 3u);
  }
}

TEST_F(QlinkLogMerge, WaitingEntriesLeaveInBatchesOfFiftyOldestFirst) {
  mo::LogMerge::instance().openLog(nub::LOG_WARN, 600);
  for (int i = 0; i < 120; ++i) mo::LogMerge::instance().setLog(nub::LOG_WARN, "line " + std::to_string(i));
  const auto batches = Batches(4);
  ASSERT_EQ(batches.size(), 3u);
  const unsigned sizes[] = {50, 50, 20};
  int next = 0;
  for (int b = 0; b < 3; ++b) {
    ASSERT_EQ(batches[b].size(), sizes[b]);
    for (const auto& entry : batches[b]) EXPECT_EQ(entry["log"].asString(), "line " + std::to_string(next++));
  }
  EXPECT_EQ(mo::LogMerge::instance().size(), 0u);
}

TEST_F(QlinkLogMerge, LibraryLinesStopAtTenThousandWaiting) {
  mo::LogMerge::instance().openLog(0, 600);
  for (int i = 0; i < 10005; ++i) mo::LogMerge::instance().setLog(2, "x");
  EXPECT_EQ(mo::LogMerge::instance().size(), 10001u);
}

TEST_F(QlinkLogMerge, WarningsAreCollectedOnlyWithTheWarningsFlag) {
  mo::setCtrlOption(3);
  mo::LogMerge::instance().setLog("dropped warning");
  EXPECT_EQ(mo::LogMerge::instance().size(), 0u);
  mo::setCtrlOption(4);
  mo::LogMerge::instance().setLog("kept warning");
  const auto batches = Batches(1);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].size(), 1u);
  EXPECT_EQ(batches[0][0]["log"].asString(), "kept warning");
  EXPECT_EQ(batches[0][0]["level"].asInt(), 65535);
}

// Queue figures fed by the test: one pair list per tick.
std::vector<std::pair<unsigned int, unsigned int>> g_io;
std::vector<std::pair<unsigned int, unsigned int>> g_work;
void IoQueues(std::vector<std::pair<unsigned int, unsigned int>>& out) { out = g_io; }
void WorkQueues(std::vector<std::pair<unsigned int, unsigned int>>& out) { out = g_work; }

TEST_F(QlinkLogMerge, QueueMonitorWarnsAboutALongAverageOncePerMinute) {
  mo::setCtrlOption(4);
  mo::probe::setQueueSources(IoQueues, WorkQueues);
  for (int tick = 1; tick <= 60; ++tick) {
    g_io = {{101, 0}, {102, tick <= 10 ? 150u : 0u}, {103, 99}};
    g_work = {{201, 120}, {202, tick % 2 ? 0u : 80u}};
    mo::QueueMonitor::instance().printQueueInfo();
    if (tick == 30) {
      nub::Json::Value figures;
      mo::QueueMonitor::instance().getQueueSize(figures);
      ASSERT_EQ(figures["io"].size(), 2u);
      EXPECT_EQ(figures["io"][0]["tid"].asUInt(), 102u);
      EXPECT_EQ(figures["io"][0]["queue"].asUInt(), 1u);
      EXPECT_EQ(figures["io"][0]["size"].asUInt(), 150u);
      ASSERT_EQ(figures["work"].size(), 2u);
      EXPECT_EQ(figures["work"][1]["size"].asUInt(), 80u);
    }
    if (tick < 60) {
      EXPECT_EQ(monitortest::CountLogged("queue["), 0u) << tick;
    }
  }
  const auto errors = monitortest::Lines(nub::LOG_ERROR);
  const std::vector<std::string> expected = {"queue[io]: 1 thread: 102 queue size: 150",
                                             "queue[work]: 0 thread: 201 queue size: 120"};
  EXPECT_EQ(errors, expected);
  EXPECT_EQ(mo::LogMerge::instance().size(), 2u);
  // The next minute starts from zero.
  g_io.clear();
  g_work.clear();
  for (int tick = 1; tick <= 60; ++tick) mo::QueueMonitor::instance().printQueueInfo();
  EXPECT_EQ(monitortest::Lines(nub::LOG_ERROR).size(), 2u);
}

TEST_F(QlinkLogMerge, ThreadMonitorWarnsAtGrowingIntervals) {
  mo::ThreadMonitor::instance().beginTask(77, "slow");
  std::vector<int> warned;
  for (int second = 1; second <= 65; ++second) {
    Advance(1000);
    const size_t before = monitortest::CountLogged("thread: 77");
    mo::ThreadMonitor::instance().printThreadInfo();
    if (monitortest::CountLogged("thread: 77") > before) warned.push_back(second);
  }
  EXPECT_EQ(warned, (std::vector<int>{60, 61, 62, 64}));
  EXPECT_TRUE(monitortest::Logged(nub::LOG_ERROR, "thread: 77 execute task: slow block 64 seconds"));
  mo::ThreadMonitor::instance().endTask(77);
  for (int second = 0; second < 20; ++second) {
    Advance(1000);
    mo::ThreadMonitor::instance().printThreadInfo();
  }
  EXPECT_EQ(monitortest::CountLogged("thread: 77"), 4u);
}

TEST_F(QlinkLogMerge, ASecondBeginKeepsTheFirstTask) {
  nub::Json::Value none;
  EXPECT_FALSE(mo::ThreadMonitor::instance().getStatus(none));
  EXPECT_TRUE(none.isNull());
  const int64_t start = monitortest::Now() / 1000 * 1000;
  mo::ThreadMonitor::instance().beginTask(5, "first");
  Advance(10000);
  mo::ThreadMonitor::instance().beginTask(5, "second");
  nub::Json::Value status;
  ASSERT_TRUE(mo::ThreadMonitor::instance().getStatus(status));
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0]["tid"].asUInt(), 5u);
  EXPECT_EQ(status[0]["task"].asString(), "first");
  EXPECT_EQ(status[0]["cost"].asInt64(), monitortest::Now() - start);
}

}  // namespace log_merge_cases
