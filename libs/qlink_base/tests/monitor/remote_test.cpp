// Remote monitor requests: the reply of each built-in method, registered
// callbacks, and requests that are not what they should be.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "monitor_support.h"
#include "base/deps/monitor/m_monitor.h"
#include "base/deps/monitor/m_remote.h"

namespace remote_cases {

using monitortest::Advance;
using monitortest::Parse;

std::atomic<int> g_pingCallbacks{0};
bool PingCallback(const nub::Json::Value&, nub::Json::Value&) {
  ++g_pingCallbacks;
  return false;
}
bool EchoCallback(const nub::Json::Value& request, nub::Json::Value& data) {
  data["group"] = request["data"]["group"];
  return request["data"]["group"].asString() != "refuse";
}
bool ThrowingCallback(const nub::Json::Value&, nub::Json::Value&) { throw std::runtime_error("broken"); }

class QlinkRemote : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    monitortest::UseFakeClock();
  }
};

struct Case {
  std::string request;
  int code;
  std::string message;
  enum { NO_DATA, NULL_DATA, SOME_DATA } data;
  std::string errorLine;  // empty: no ERROR line expected
  bool result;
};

void Check(const Case& c) {
  const size_t errorsBefore = monitortest::Lines(nub::LOG_ERROR).size();
  std::string reply;
  EXPECT_EQ(mo::remote(c.request, reply), c.result) << c.request;
  const nub::Json::Value rsp = Parse(reply);
  ASSERT_TRUE(rsp.isObject()) << reply;
  EXPECT_EQ(rsp["code"].asInt(), c.code) << c.request;
  EXPECT_EQ(rsp["message"].asString(), c.message) << c.request;
  switch (c.data) {
    case Case::NO_DATA: EXPECT_FALSE(rsp.isMember("data")) << c.request; break;
    case Case::NULL_DATA:
      EXPECT_TRUE(rsp.isMember("data")) << c.request;
      EXPECT_TRUE(rsp["data"].isNull()) << c.request;
      break;
    case Case::SOME_DATA: EXPECT_FALSE(rsp["data"].isNull()) << c.request; break;
  }
  const auto errors = monitortest::Lines(nub::LOG_ERROR);
  if (c.errorLine.empty()) {
    EXPECT_EQ(errors.size(), errorsBefore) << c.request;
  } else {
    ASSERT_GT(errors.size(), errorsBefore) << c.request;
    EXPECT_EQ(errors.back(), c.errorLine) << c.request;
  }
  EXPECT_TRUE(monitortest::Logged(nub::LOG_INFO, "handle remote req:" + c.request + " rsp:" + reply));
}

TEST_F(QlinkRemote, BuiltInMethodsAndMalformedRequests) {
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  const std::vector<Case> cases = {
      {"{}", 1, "not support method: ", Case::NO_DATA, "", false},
      {"[1,2]", 1, "json error", Case::NO_DATA, "json parse error, data: [1,2]", false},
      {"not json", 1, "json error", Case::NO_DATA, "json parse error, data: not json", false},
      {"", 1, "json error", Case::NO_DATA, "json parse error, data: ", false},
      {R"({"method":"ping"})", 0, "success", Case::NULL_DATA, "", true},
      {R"({"method":"nothing"})", 1, "not support method: nothing", Case::NO_DATA, "", false},
      {R"({"method":5})", 1, "not support method: ", Case::NO_DATA, "", false},
      {R"({"method":"getPerfStat","data":{}})", 1, "call failed", Case::NULL_DATA, "no method", false},
      {R"({"method":"getDataStat","data":{}})", 1, "call failed", Case::NULL_DATA, "no name", false},
      {R"({"method":"getDataStat","data":{"name":"base:recv"}})", 0, "success", Case::NULL_DATA, "", true},
      {R"({"method":"getPerfStat","data":{"method":"none:1"}})", 0, "success", Case::NULL_DATA, "", true},
      {R"({"method":"getThreadStatus"})", 0, "success", Case::NULL_DATA, "", true},
      {R"({"method":"getQueueSize"})", 0, "success", Case::NULL_DATA, "", true},
      // Mistyped members answer with code 1 and never throw.
      {R"({"method":"ping","data":[1]})", 1, "call failed", Case::NULL_DATA, "", false},
      {R"({"method":"openLog","data":"x"})", 1, "call failed", Case::NULL_DATA, "", false},
      {R"({"method":"openLog","data":{"level":"high","expire":5}})", 1, "call failed", Case::NULL_DATA, "", false},
      {R"({"method":"openLog","data":{"level":2,"expire":1.5}})", 1, "call failed", Case::NULL_DATA, "", false},
      {R"({"method":"getDataStat","data":{"name":{}}})", 1, "call failed", Case::NULL_DATA, "", false},
      {R"({"method":"getPerfStat","data":{"method":7}})", 1, "call failed", Case::NULL_DATA, "", false},
  };
  for (const Case& c : cases) Check(c);

  // Too deeply nested for the reader: refused without a throw.
  std::string reply;
  EXPECT_FALSE(mo::remote(deep, reply));
  EXPECT_EQ(Parse(reply)["message"].asString(), "json error");
}

TEST_F(QlinkRemote, StatisticsOfTheCurrentPeriodAreReadWithoutReset) {
  mo::setStatData("base:recv", 1);
  mo::setStatData("base:recv", 1);
  mo::PerfStat::instance().setCost(1, "send", 30, false);
  for (int round = 0; round < 2; ++round) {
    std::string reply;
    ASSERT_TRUE(mo::remote(R"({"method":"getDataStat","data":{"name":"base:recv"}})", reply));
    nub::Json::Value data = Parse(reply)["data"];
    EXPECT_EQ(data["cnt"].asUInt(), 2u);
    EXPECT_FALSE(data.isMember("name"));
    ASSERT_TRUE(mo::remote(R"({"method":"getPerfStat","data":{"method":"send:1"}})", reply));
    data = Parse(reply)["data"];
    EXPECT_EQ(data["err"].asUInt(), 1u);
    EXPECT_EQ(data["type"].asInt(), 1);
    EXPECT_FALSE(data.isMember("name"));
  }
}

TEST_F(QlinkRemote, OpenLogCapsTheTimeAtOneDay) {
  struct Case {
    std::string request;
    int64_t openFor;  // seconds lines at the level are still collected
    unsigned short level;
  };
  const std::vector<Case> cases = {
      {R"({"method":"openLog","data":{"level":3,"expire":100000}})", 86400, 3},
      {R"({"method":"openLog","data":{"level":65538,"expire":-1}})", 86400, 2},
      {R"({"method":"openLog","data":{"level":1,"expire":30}})", 30, 1},
      {R"({"method":"openLog","data":{"level":1}})", 0, 1},
  };
  for (const Case& c : cases) {
    std::string reply;
    ASSERT_TRUE(mo::remote(c.request, reply)) << reply;
    mo::LogMerge& merge = mo::LogMerge::instance();
    while (merge.size() > 0) merge.printLog();
    merge.setLog(c.level - 1, "below");
    if (c.openFor > 0) {
      Advance((c.openFor - 1) * 1000);
      merge.setLog(c.level, "inside");
      merge.setLog(4, "inside");
    }
    EXPECT_EQ(merge.size(), c.openFor > 0 ? 2u : 0u) << c.request;
    Advance(1000);
    merge.setLog(4, "after");
    EXPECT_EQ(merge.size(), c.openFor > 0 ? 2u : 0u) << c.request;
  }
}

TEST_F(QlinkRemote, RegisteredCallbacksNeverReplaceBuiltInMethods) {
  mo::setRemoteCallback("ping", PingCallback);
  mo::setRemoteCallback("setGroup", EchoCallback);
  mo::setRemoteCallback("broken", ThrowingCallback);
  std::string reply;
  EXPECT_TRUE(mo::remote(R"({"method":"ping"})", reply));
  EXPECT_EQ(g_pingCallbacks.load(), 0);

  EXPECT_TRUE(mo::remote(R"({"method":"setGroup","data":{"group":"g1"}})", reply));
  nub::Json::Value rsp = Parse(reply);
  EXPECT_EQ(rsp["code"].asInt(), 0);
  EXPECT_EQ(rsp["data"]["group"].asString(), "g1");

  EXPECT_FALSE(mo::remote(R"({"method":"setGroup","data":{"group":"refuse"}})", reply));
  EXPECT_EQ(Parse(reply)["message"].asString(), "call failed");

  EXPECT_FALSE(mo::remote(R"({"method":"broken"})", reply));
  EXPECT_EQ(Parse(reply)["message"].asString(), "call failed");
}

TEST_F(QlinkRemote, ThreadStatusAndQueueFiguresWhileATaskRuns) {
  mo::ThreadMonitor::instance().beginTask(9, "busy");
  Advance(2500);
  std::string reply;
  ASSERT_TRUE(mo::remote(R"({"method":"getThreadStatus"})", reply));
  const nub::Json::Value data = Parse(reply)["data"];
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0]["task"].asString(), "busy");
  EXPECT_GE(data[0]["cost"].asInt64(), 2500);
  mo::ThreadMonitor::instance().endTask(9);
  ASSERT_TRUE(mo::remote(R"({"method":"getThreadStatus"})", reply));
  EXPECT_TRUE(Parse(reply)["data"].isNull());
}

}  // namespace remote_cases
