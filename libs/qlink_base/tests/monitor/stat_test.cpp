// Call and data statistics, the three sample objects, the per-thread
// current statistic and the exported call-statistics facade.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "monitor_support.h"
#include "qlink_base/impl_monitor.h"
#include "base/deps/monitor/m_agent.h"
#include "base/deps/monitor/m_monitor.h"
#include "testsupport/wait.h"

namespace stat_cases {

using monitortest::Advance;
using monitortest::Reports;
using testsupport::WaitFor;

class QlinkStat : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    monitortest::UseFakeClock();
    ASSERT_TRUE(monitortest::StartAgent(monitortest::RecordReport));
  }
  // The agent thread ends before the process does.
  void TearDown() override {
    mo::finalize();
    nub::Thread::waitForAllQuit();
  }
  // Ends the period and waits for its reports; a log batch marks the end.
  std::vector<monitortest::Report> EndPeriod() {
    monitortest::ClearReports();
    mo::PerfStat::instance().printPerf();
    mo::DataStat::instance().printData();
    nub::Json::Value marker(nub::Json::arrayValue);
    mo::Agent::instance().createLogTask(marker);
    EXPECT_TRUE(WaitFor([] {
      for (const auto& r : Reports())
        if (r.type == 1) return true;
      return false;
    }));
    std::vector<monitortest::Report> out;
    for (const auto& r : Reports())
      if (r.type != 1) out.push_back(r);
    return out;
  }
};

void Timed(mo::StatType type, const std::string& name, int64_t ms, bool success) {
  mo::AutoStat stat(type, name);
  Advance(ms);
  stat.setSuccess(success);
}

TEST_F(QlinkStat, PeriodFiguresPerKey) {
  mo::setCtrlOption(3);
  struct Expected {
    int type;  // 2 perf, 3 data
    std::string name;
    nub::Json::Value::UInt cnt, err;
    int64_t sum, max, min;
    double avg;
    int statType;  // perf only
  };
  struct Case {
    std::string what;
    std::function<void()> feed;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases = {
      {"three values", [] { for (int v : {3, 5, 10}) mo::setStatData("values", v); },
       {{3, "values", 3, 0, 18, 10, 3, 6.0, 0}}},
      {"one failed call of two",
       [] {
         Timed(mo::STAT_IM, "call", 4, false);
         Timed(mo::STAT_IM, "call", 8, true);
       },
       {{2, "call:1", 2, 1, 12, 8, 4, 6.0, 1}}},
      {"one name, two types",
       [] {
         Timed(mo::STAT_IM, "both", 1, true);
         Timed(mo::STAT_TASK, "both", 2, true);
       },
       {{2, "both:1", 1, 0, 1, 1, 1, 1.0, 1}, {2, "both:1004", 1, 0, 2, 2, 2, 2.0, 1004}}},
      {"average in single precision", [] { for (int v : {1, 1, 2}) mo::setStatData("third", v); },
       {{3, "third", 3, 0, 4, 2, 1, static_cast<double>(4.0f / 3.0f), 0}}},
      {"nothing new", [] {}, {}},
  };
  for (const Case& c : cases) {
    c.feed();
    const auto reports = EndPeriod();
    ASSERT_EQ(reports.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < reports.size(); ++i) {
      const auto& r = reports[i].body;
      const Expected& e = c.expected[i];
      EXPECT_EQ(reports[i].type, e.type) << c.what;
      EXPECT_EQ(r["name"].asString(), e.name) << c.what;
      EXPECT_EQ(r["cnt"].asUInt(), e.cnt) << c.what;
      EXPECT_EQ(r["sum"].asInt64(), e.sum) << c.what;
      EXPECT_EQ(r["max"].asInt64(), e.max) << c.what;
      EXPECT_EQ(r["min"].asInt64(), e.min) << c.what;
      EXPECT_DOUBLE_EQ(r["avg"].asDouble(), e.avg) << c.what;
      if (e.type == 2) {
        EXPECT_EQ(r["err"].asUInt(), e.err) << c.what;
        EXPECT_EQ(r["type"].asInt(), e.statType) << c.what;
      } else {
        EXPECT_FALSE(r.isMember("err")) << c.what;
        EXPECT_FALSE(r.isMember("type")) << c.what;
      }
    }
  }
  EXPECT_TRUE(monitortest::Logged(nub::LOG_INFO, "data[values] cnt: 3 sum: 18 avg: 6 max: 10 min: 3"));
  EXPECT_TRUE(monitortest::Logged(nub::LOG_INFO, "perf[call:1] cnt: 2 sum: 12 avg: 6 max: 8 min: 4"));
}

TEST_F(QlinkStat, FullMapRefusesNewValuesUntilTheNextPeriod) {
  for (int i = 0; i < 10001; ++i) mo::setStatData("k" + std::to_string(i), 1);
  mo::setStatData("new", 1);
  mo::setStatData("k0", 1);
  EXPECT_TRUE(monitortest::Logged(nub::LOG_WARN, "queue size: 10001 limit 10000"));
  EXPECT_EQ(monitortest::CountLogged("queue size: "), 2u);
  mo::DataStat::DataItem item;
  EXPECT_FALSE(mo::DataStat::instance().getResult("new", item));
  ASSERT_TRUE(mo::DataStat::instance().getResult("k0", item));
  EXPECT_EQ(item.cnt, 1u);
  mo::DataStat::instance().printData();
  mo::setStatData("new", 1);
  EXPECT_TRUE(mo::DataStat::instance().getResult("new", item));

  for (int i = 0; i < 10001; ++i) mo::PerfStat::instance().setCost(1, "p" + std::to_string(i), 1, true);
  mo::PerfStat::instance().setCost(1, "other", 1, true);
  EXPECT_EQ(monitortest::CountLogged("queue size: 10001 limit 10000"), 3u);
  mo::PerfStat::PerfItem perf;
  EXPECT_FALSE(mo::PerfStat::instance().getResult("other:1", perf));
}

TEST_F(QlinkStat, DataFlagOffStillLogsAndResetsButReportsNothing) {
  mo::setCtrlOption(0);
  mo::setStatData("quiet", 2);
  mo::PerfStat::instance().setCost(2, "quiet", 5, true);
  EXPECT_TRUE(EndPeriod().empty());
  EXPECT_TRUE(monitortest::Logged(nub::LOG_INFO, "data[quiet] cnt: 1 sum: 2 avg: 2 max: 2 min: 2"));
  EXPECT_TRUE(monitortest::Logged(nub::LOG_INFO, "perf[quiet:2] cnt: 1 sum: 5 avg: 5 max: 5 min: 5"));
  mo::DataStat::DataItem item;
  EXPECT_FALSE(mo::DataStat::instance().getResult("quiet", item));

  mo::setCtrlOption(1);
  mo::setStatData("", 9);
  const auto reports = EndPeriod();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].body.isMember("name"));
  EXPECT_EQ(reports[0].body["sum"].asInt64(), 9);
}

TEST_F(QlinkStat, SendDataRecordsTheGrowthSinceTheLastValue) {
  struct Step {
    unsigned long long value;
    bool reset;
    long long recorded;  // -1: nothing
  };
  const Step steps[] = {{500, false, 500}, {800, false, 300}, {800, false, 0}, {0, true, -1}, {200, false, 200},
                        {150, false, 50}};
  uint64_t sum = 0;
  uint32_t cnt = 0;
  for (const Step& s : steps) {
    mo::SendDataStat::instance().stat(s.value, s.reset);
    if (s.recorded >= 0) {
      sum += static_cast<uint64_t>(s.recorded);
      ++cnt;
    }
    mo::DataStat::DataItem item;
    if (cnt == 0) {
      EXPECT_FALSE(mo::DataStat::instance().getResult("base::send", item));
      continue;
    }
    ASSERT_TRUE(mo::DataStat::instance().getResult("base::send", item));
    EXPECT_EQ(item.cnt, cnt) << s.value;
    EXPECT_EQ(item.sum, sum) << s.value;
  }
}

TEST_F(QlinkStat, PingLatencyRecordsSlowPongsAndFastOnesRarely) {
  auto& latency = mo::QlinkBWDLatencyStat::instance();
  mo::DataStat::DataItem item;
  latency.stat(1);
  Advance(150);
  latency.stat(1);
  ASSERT_TRUE(mo::DataStat::instance().getResult("base:ping", item));
  EXPECT_EQ(item.cnt, 1u);
  EXPECT_EQ(item.sum, 150u);

  latency.stat(2);
  Advance(50);
  latency.stat(2);
  ASSERT_TRUE(mo::DataStat::instance().getResult("base:ping", item));
  EXPECT_EQ(item.cnt, 1u);

  // Over 600 s after the last record a fast pong counts too.
  Advance(601000);
  latency.stat(3);
  Advance(40);
  latency.stat(3);
  ASSERT_TRUE(mo::DataStat::instance().getResult("base:ping", item));
  EXPECT_EQ(item.cnt, 2u);
  EXPECT_EQ(item.min, 40u);
}

TEST_F(QlinkStat, ConnectCostIsRecordedOncePerStart) {
  auto& connect = mo::ConnectStat::instance();
  mo::DataStat::DataItem item;
  connect.stat(true);
  EXPECT_FALSE(mo::DataStat::instance().getResult("connect::cost", item));
  connect.stat(false);
  Advance(70);
  connect.stat(true);
  connect.stat(true);
  ASSERT_TRUE(mo::DataStat::instance().getResult("connect::cost", item));
  EXPECT_EQ(item.cnt, 1u);
  EXPECT_EQ(item.sum, 70u);
}

TEST_F(QlinkStat, NestedCurrentStatisticsLeaveTheSlotEmpty) {
  EXPECT_FALSE(mo::AutoStatEx::get());
  {
    mo::ImCallAutoStat outer("outer");
    EXPECT_EQ(mo::AutoStatEx::get().get(), outer.stat());
    {
      mo::PushCallAutoStat inner("inner");
      EXPECT_EQ(mo::AutoStatEx::get().get(), inner.stat());
    }
    EXPECT_FALSE(mo::AutoStatEx::get());
  }
  EXPECT_FALSE(mo::AutoStatEx::get());
  mo::PerfStat::PerfItem item;
  EXPECT_TRUE(mo::PerfStat::instance().getResult("outer:1", item));
  EXPECT_TRUE(mo::PerfStat::instance().getResult("inner:3", item));
}

TEST_F(QlinkStat, AReferenceFromGetKeepsTheCallTimedUntilItDrops) {
  nub::RcVar<mo::AutoStat> pending;
  {
    mo::impl::ImCallAutoStatImpl call("async");
    pending = mo::AutoStatEx::get();
  }
  mo::PerfStat::PerfItem item;
  EXPECT_FALSE(mo::PerfStat::instance().getResult("async:1", item));
  Advance(300);
  pending->setSuccess(false);
  pending = nub::RcVar<mo::AutoStat>();
  ASSERT_TRUE(mo::PerfStat::instance().getResult("async:1", item));
  EXPECT_EQ(item.sum, 300u);
  EXPECT_EQ(item.err, 1u);
}

TEST_F(QlinkStat, FacadeRecordsUnderTheNameAndKind) {
  struct Case {
    std::function<void()> call;
    std::string key;
    uint32_t err;
  };
  const std::vector<Case> cases = {
      {[] { mo::impl::ImCallAutoStatImpl s("failing"); s.setResult(-1); }, "failing:1", 1},
      {[] { mo::impl::ImCallAutoStatImpl s("passing"); s.setResult(0); }, "passing:1", 0},
      {[] { mo::impl::ImCallAutoStatImpl s("lastwins"); s.setResult(3); s.setResult(0); }, "lastwins:1", 0},
      {[] { mo::impl::PushCallAutoStatImpl s("oneway"); }, "oneway:3", 0},
      {[] { mo::impl::RtcCallAutoStatImpl s("rtc"); s.setResult(2); }, "rtc:2", 1},
      {[] { mo::impl::AutoStatImpl s(7, "plain"); s.setResult(1); }, "plain:7", 1},
  };
  for (const Case& c : cases) {
    c.call();
    mo::PerfStat::PerfItem item;
    ASSERT_TRUE(mo::PerfStat::instance().getResult(c.key, item)) << c.key;
    EXPECT_EQ(item.cnt, 1u) << c.key;
    EXPECT_EQ(item.err, c.err) << c.key;
  }
  // The plain facade leaves the thread's current statistic alone.
  mo::ImCallAutoStat outer("outer");
  {
    mo::impl::AutoStatImpl plain(5, "inside");
    EXPECT_EQ(mo::AutoStatEx::get().get(), outer.stat());
  }
  EXPECT_EQ(mo::AutoStatEx::get().get(), outer.stat());
  {
    mo::impl::ImCallAutoStatImpl im("current");
    EXPECT_NE(mo::AutoStatEx::get().get(), outer.stat());
    EXPECT_TRUE(mo::AutoStatEx::get());
  }
}

}  // namespace stat_cases
