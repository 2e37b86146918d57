// The tracker against the test cloud: direct reports, file runs, flush and
// close while a post stalls.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cloud_peer/test_cloud.h"
#include "testsupport/wait.h"
#include "tracking_fixture.h"

namespace {

using cloud_peer::TestCloud;
using namespace tracking_test;

constexpr char kTrackingUpload[] = "/tracking/upload";

std::string LineOf(const std::string& code) { return "{\"$sp\":[" + MakeEvent(code)->GetStringData() + "]}\n"; }

class TrackingNetTest : public ::testing::Test {
 protected:
  // A started tracker whose client exists.
  std::unique_ptr<tracking::Tracking> Ready(const std::string& appid) {
    ReportInfo info;
    info.appid = appid;
    info.origin = cloud_.BaseUrl();
    info.pathname = kTrackingUpload;
    info.data_version = "7";
    info.file_name = appid;
    auto tracker = std::make_unique<tracking::Tracking>(info, FastOptions());
    StartAndWait(*tracker, appid);
    return tracker;
  }
  void StartAndWait(tracking::Tracking& tracker, const std::string& appid) {
    const std::string log = "init tracking client, appid: " + appid + ", origin: " + cloud_.BaseUrl() +
                            ", pathname: " + kTrackingUpload + ", data_version: 7";
    const size_t before = LogLines(log);
    ASSERT_TRUE(tracker.Start());
    ASSERT_TRUE(testsupport::WaitFor([&] { return LogLines(log) > before; }));
  }
  std::vector<std::string> Bodies() {
    std::vector<std::string> out;
    for (const auto& r : cloud_.Requests("POST", kTrackingUpload)) out.push_back(r.body);
    return out;
  }

  TempHome home_;
  TestCloud cloud_;
  std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(true);
};

TEST_F(TrackingNetTest, ReportBodyAndHeaders) {
  const int64_t t0 = tracking::GetEventStamp();
  auto tracker = Ready("report_app");
  const int64_t t1 = tracking::GetEventStamp();
  tracker->SetCommonProperty("k", "v");
  tracker->SetCommonProperty("n", 7);
  tracker->SetCommonProperty("k", "w");
  ASSERT_TRUE(tracker->Report(MakeEvent("e1")));
  ASSERT_TRUE(tracker->Report(MakeEvent("e2")));
  const auto requests = cloud_.Requests("POST", kTrackingUpload);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "{\"$cp\":{\"k\":\"w\",\"n\":7},\"$sp\":[" + MakeEvent("e1")->GetStringData() + "]}");
  for (const auto& r : requests) {
    EXPECT_EQ(r.Header("X-Tormay-Appid"), "report_app");
    EXPECT_EQ(r.Header("X-Tormay-Ver"), "7");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    const int64_t time = std::stoll(r.Header("X-Tormay-Time"));
    EXPECT_GE(time, t0);
    EXPECT_LE(time, t1);
  }
  EXPECT_EQ(requests[0].Header("X-Tormay-Time"), requests[1].Header("X-Tormay-Time"));
  EXPECT_FALSE(Exists(tracker->EventFilePath()));

  cloud_.SetScript("POST", kTrackingUpload, {{TestCloud::Mode::kReply, 500}, {TestCloud::Mode::kClose, 200}});
  EXPECT_FALSE(tracker->Report(MakeEvent("e3")));
  EXPECT_FALSE(tracker->Report(MakeEvent("e4")));
}

struct RunCase {
  const char* name;
  int lines;
  std::vector<int> bad_lines;           // written as non-JSON
  std::string result;                   // "" none; "@" is replaced by the pending-since time
  int64_t pending_ms;                   // age of the pending-since time
  std::vector<int> statuses;            // cloud script, one per post
  std::vector<int> sent;                // lines that reach the cloud, in order
  bool file_kept;
  int result_line;                      // result file's line after the run
  bool date_kept;                       // else the deletion time
};

TEST_F(TrackingNetTest, FileRuns) {
  const RunCase cases[] = {
      {"all sent", 3, {}, "", 0, {}, {0, 1, 2}, false, 0, false},
      {"resume at 2", 5, {}, "{\"breackLine\":2,\"deleteDate\":@}", 1000, {}, {2, 3, 4}, false, 0, false},
      {"line 3 fails", 5, {}, "{\"breackLine\":0,\"deleteDate\":@}", 1000, {200, 200, 200, 500}, {0, 1, 2, 3}, true, 3,
       true},
      {"old file deleted", 3, {}, "{\"breackLine\":0,\"deleteDate\":@}", 248460000, {500}, {0}, false, 0, false},
      {"younger file kept", 3, {}, "{\"breackLine\":0,\"deleteDate\":@}", 248340000, {500}, {0}, true, 0, true},
      {"empty result", 2, {}, "{}", 0, {}, {0, 1}, false, 0, false},
      {"bad line skipped", 3, {1}, "", 0, {}, {0, 2}, false, 0, false},
      {"negative resume", 2, {}, "{\"breackLine\":-4,\"deleteDate\":@}", 1000, {}, {0, 1}, false, 0, false},
      {"resume past the end", 2, {}, "{\"breackLine\":9,\"deleteDate\":@}", 1000, {}, {0, 1}, false, 0, false},
      {"result not json", 2, {}, "garbage", 0, {}, {0, 1}, false, 0, false},
  };
  auto tracker = Ready("run_app");
  tracker->SetCommonProperty("cp", "x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (int i = 0; i < c.lines; ++i) {
      const bool bad = std::find(c.bad_lines.begin(), c.bad_lines.end(), i) != c.bad_lines.end();
      text += bad ? "{not json\n" : LineOf("line" + std::to_string(i));
    }
    WriteAll(tracker->EventFilePath(), text);
    const uint64_t date = static_cast<uint64_t>(tracking::GetEventStamp() - c.pending_ms);
    std::remove(tracker->ResultFilePath().c_str());
    if (!c.result.empty()) {
      std::string result = c.result;
      const size_t at = result.find('@');
      if (at != std::string::npos) result.replace(at, 1, std::to_string(date));
      WriteAll(tracker->ResultFilePath(), result);
    }
    std::vector<TestCloud::Step> script;
    for (int status : c.statuses) script.push_back({TestCloud::Mode::kReply, status});
    cloud_.SetScript("POST", kTrackingUpload, script);
    const size_t before = cloud_.Count("POST", kTrackingUpload);
    const size_t bad_before = LogLines("parse json false, ");
    const uint64_t t0 = tracking::GetEventStamp();
    ASSERT_TRUE(tracker->Flush(running_));
    const uint64_t t1 = tracking::GetEventStamp();

    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size() - before, c.sent.size());
    for (size_t k = 0; k < c.sent.size(); ++k) {
      EXPECT_EQ(bodies[before + k], "{\"$cp\":{\"cp\":\"x\"},\"$sp\":[" +
                                        MakeEvent("line" + std::to_string(c.sent[k]))->GetStringData() + "]}");
    }
    EXPECT_EQ(LogLines("parse json false, "), bad_before + c.bad_lines.size());
    EXPECT_EQ(Exists(tracker->EventFilePath()), c.file_kept);
    if (c.file_kept) { EXPECT_EQ(ReadAll(tracker->EventFilePath()), text); }
    const auto result = nlohmann::json::parse(ReadAll(tracker->ResultFilePath()));
    EXPECT_EQ(result.at("breackLine").get<int>(), c.result_line);
    if (c.date_kept) {
      EXPECT_EQ(result.at("deleteDate").get<uint64_t>(), date);
      EXPECT_EQ(ReadAll(tracker->ResultFilePath()),
                "{\"breackLine\":" + std::to_string(c.result_line) + ",\"deleteDate\":" + std::to_string(date) + "}");
    } else {
      const uint64_t deleted = result.at("deleteDate").get<uint64_t>();
      EXPECT_GE(deleted, t0);
      EXPECT_LE(deleted, t1);
      EXPECT_EQ(ReadAll(tracker->ResultFilePath()), "{\"breackLine\":0,\"deleteDate\":" + std::to_string(deleted) + "}");
    }
  }
}

TEST_F(TrackingNetTest, FailedLineIsRetriedNextRunAndLogsReported) {
  auto tracker = Ready("retry_app");
  std::string text;
  for (int i = 0; i < 5; ++i) text += LineOf("line" + std::to_string(i));
  WriteAll(tracker->EventFilePath(), text);
  cloud_.SetScript("POST", kTrackingUpload, {{TestCloud::Mode::kReply, 200}, {TestCloud::Mode::kReply, 200},
                                     {TestCloud::Mode::kReply, 200}, {TestCloud::Mode::kReply, 500}});
  ASSERT_TRUE(tracker->Flush(running_));
  EXPECT_EQ(cloud_.Count("POST", kTrackingUpload), 4u);
  const size_t success = LogLines("report success 2 event");
  ASSERT_TRUE(tracker->Flush(running_));
  const auto bodies = Bodies();
  ASSERT_EQ(bodies.size(), 6u);
  EXPECT_NE(bodies[4].find("line3"), std::string::npos);
  EXPECT_NE(bodies[5].find("line4"), std::string::npos);
  EXPECT_EQ(LogLines("report success 2 event"), success + 1);
  EXPECT_FALSE(Exists(tracker->EventFilePath()));
}

TEST_F(TrackingNetTest, DeletionRuleIsLogged) {
  struct Case {
    int64_t age_ms;
    const char* log;
  };
  const Case cases[] = {{248460000, "interval: 3 day, max day: 2 day, need delete: true"},
                        {248340000, "interval: 2 day, max day: 2 day, need delete: false"}};
  auto tracker = Ready("age_app");
  for (const auto& c : cases) {
    WriteAll(tracker->EventFilePath(), LineOf("a"));
    WriteAll(tracker->ResultFilePath(), "{\"breackLine\":0,\"deleteDate\":" +
                                            std::to_string(tracking::GetEventStamp() - c.age_ms) + "}");
    cloud_.SetScript("POST", kTrackingUpload, {{TestCloud::Mode::kReply, 500}});
    const size_t before = LogLines(c.log);
    ASSERT_TRUE(tracker->Flush(running_));
    EXPECT_EQ(LogLines(c.log), before + 1) << c.log;
  }
}

TEST_F(TrackingNetTest, RunUsesCommonPropertiesOfItsStart) {
  auto tracker = Ready("cp_app");
  tracker->SetCommonProperty("v", "old");
  WriteAll(tracker->EventFilePath(), LineOf("a") + LineOf("b"));
  cloud_.SetScript("POST", kTrackingUpload, {{TestCloud::Mode::kStall, 200}});
  std::thread flusher([&] { EXPECT_TRUE(tracker->Flush(running_)); });
  ASSERT_TRUE(testsupport::WaitFor([&] { return cloud_.Held("POST", kTrackingUpload) == 1; }));
  tracker->SetCommonProperty("v", "new");
  const size_t refused = LogLines("Previous mission in progress");
  EXPECT_FALSE(tracker->Flush(running_));
  EXPECT_EQ(LogLines("Previous mission in progress"), refused + 1);
  cloud_.Release("POST", kTrackingUpload);
  flusher.join();
  WriteAll(tracker->EventFilePath(), LineOf("c"));
  ASSERT_TRUE(tracker->Flush(running_));
  const auto bodies = Bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_NE(bodies[0].find("{\"$cp\":{\"v\":\"old\"}"), std::string::npos);
  EXPECT_NE(bodies[1].find("{\"$cp\":{\"v\":\"old\"}"), std::string::npos);
  EXPECT_NE(bodies[2].find("{\"$cp\":{\"v\":\"new\"}"), std::string::npos);
}

TEST_F(TrackingNetTest, CloseDuringFlushThenStartUploadsAgain) {
  auto tracker = Ready("close_app");
  ASSERT_TRUE(tracker->Cache(MakeEvent("first")));
  cloud_.SetScript("POST", kTrackingUpload, {{TestCloud::Mode::kStall, 200}});
  std::thread flusher([&] { tracker->Flush(running_); });
  ASSERT_TRUE(testsupport::WaitFor([&] { return cloud_.Held("POST", kTrackingUpload) == 1; }));
  ASSERT_TRUE(tracker->Cache(MakeEvent("second")));
  tracker->Close();  // ends the stalled post and waits for the flush
  flusher.join();
  EXPECT_EQ(ReadAll(tracker->EventFilePath()), LineOf("first") + LineOf("second"));
  EXPECT_FALSE(tracker->Report(MakeEvent("closed")));
  cloud_.Release("POST", kTrackingUpload);

  StartAndWait(*tracker, "close_app");
  const size_t before = cloud_.Count("POST", kTrackingUpload);
  ASSERT_TRUE(tracker->Flush(running_));
  const auto bodies = Bodies();
  ASSERT_EQ(bodies.size(), before + 2);
  EXPECT_NE(bodies[before].find("first"), std::string::npos);
  EXPECT_NE(bodies[before + 1].find("second"), std::string::npos);
  EXPECT_FALSE(Exists(tracker->EventFilePath()));
}

TEST_F(TrackingNetTest, FlushStoppedByRunningFlagKeepsFilesAndCanFlushAgain) {
  auto tracker = Ready("stop_app");
  WriteAll(tracker->EventFilePath(), LineOf("a"));
  auto stopped = std::make_shared<std::atomic<bool>>(true);
  cloud_.SetScript("POST", kTrackingUpload, {{TestCloud::Mode::kStall, 200}});
  std::thread flusher([&] { tracker->Flush(stopped); });
  ASSERT_TRUE(testsupport::WaitFor([&] { return cloud_.Held("POST", kTrackingUpload) == 1; }));
  stopped->store(false);
  cloud_.Release("POST", kTrackingUpload);
  flusher.join();
  // The mark is cleared: the next flush runs.
  ASSERT_TRUE(tracker->Flush(running_));
  EXPECT_FALSE(Exists(tracker->EventFilePath()));
}

}  // namespace
