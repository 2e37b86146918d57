// The tracker offline: memory cache, file names, result file, refusals.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include <chrono>
#include <thread>

#include "testsupport/dns_fixture.h"
#include "testsupport/namespaces.h"
#include "testsupport/wait.h"
#include "tracking_fixture.h"

namespace {

using namespace tracking_test;

ReportInfo Info(const std::string& appid, const std::string& file_name) {
  ReportInfo info;
  info.appid = appid;
  info.file_name = file_name;
  info.data_version = "1";
  return info;
}

std::string EventJson(const std::string& code) { return MakeEvent(code)->GetStringData(); }

TEST(TrackingFilesTest, FifthCachedEventAppendsOneLine) {
  TempHome home;
  tracking::Tracking tracker(Info("app", "wisp_client_event_tracking"), FastOptions());
  for (int i = 1; i <= 4; ++i) ASSERT_TRUE(tracker.Cache(MakeEvent("e" + std::to_string(i))));
  EXPECT_FALSE(Exists(tracker.EventFilePath()));
  ASSERT_TRUE(tracker.Cache(MakeEvent("e5")));
  std::string expected = "{\"$sp\":[";
  for (int i = 1; i <= 5; ++i) expected += (i > 1 ? "," : "") + EventJson("e" + std::to_string(i));
  expected += "]}\n";
  EXPECT_EQ(ReadAll(tracker.EventFilePath()), expected);
  // Memory is empty: Close writes nothing more.
  tracker.Close();
  EXPECT_EQ(ReadAll(tracker.EventFilePath()), expected);
  // After Close, caching goes on in batches of five; Close writes the rest.
  for (int i = 6; i <= 12; ++i) ASSERT_TRUE(tracker.Cache(MakeEvent("e" + std::to_string(i))));
  tracker.Close();
  std::string second = "{\"$sp\":[";
  for (int i = 6; i <= 10; ++i) second += (i > 6 ? "," : "") + EventJson("e" + std::to_string(i));
  second += "]}\n";
  EXPECT_EQ(ReadAll(tracker.EventFilePath()),
            expected + second + "{\"$sp\":[" + EventJson("e11") + "," + EventJson("e12") + "]}\n");
}

// The line is the JSON rendering of {"$sp":[...]} for any property values;
// an event that cannot be rendered is refused and takes no place in a batch.
TEST(TrackingFilesTest, CachedLineIsTheRenderingOfItsEvents) {
  TempHome home;
  tracking::Tracking tracker(Info("app", "rendered"), FastOptions());
  auto bad = std::make_shared<tracking::Event>("bad");
  bad->SetEventProperty("text", std::string("\xff\xfe"));
  const size_t refused = LogLines("Exception when parse event data");
  EXPECT_FALSE(tracker.Cache(bad));
  EXPECT_EQ(LogLines("Exception when parse event data"), refused + 1);

  nlohmann::json events = nlohmann::json::array();
  for (int i = 0; i < 5; ++i) {
    auto event = std::make_shared<tracking::Event>("e" + std::to_string(i));
    event->SetEventProperty("quote", std::string("a\"b\\c\n\t\x01/\u00e9\u4e2d"));
    event->SetEventProperty("neg", -7 - i);
    event->SetEventProperty("big", 18446744073709551615ull);
    event->SetEventProperty("flag", i % 2 == 0);
    event->SetEventProperty("", std::string());
    events.push_back(nlohmann::json::parse(event->GetStringData()));
    ASSERT_TRUE(tracker.Cache(event));
  }
  const std::string text = ReadAll(tracker.EventFilePath());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const auto line = nlohmann::json::parse(text.substr(0, text.size() - 1));
  EXPECT_EQ(line, nlohmann::json({{"$sp", events}}));
  EXPECT_EQ(text, line.dump() + "\n");
}

TEST(TrackingFilesTest, FileNames) {
  struct Case {
    std::string appid;
    std::string file_name;
    std::string base;
  };
  const Case cases[] = {{"a-b.c_9", "wisp_client_event_tracking", "wisp_client_event_tracking"},
                        {"a-b.c_9", "", "abc_9"},
                        {"-.-", "", "event_tracking"},
                        {"", "", "event_tracking"}};
  TempHome home;
  for (const auto& c : cases) {
    const std::string folder = home.Folder();
    ASSERT_FALSE(folder.empty());
    const std::string log =
        "report file name: " + folder + c.base + ".json, result file name: " + folder + c.base + "_last_result.txt";
    const size_t before = LogLines(log);
    tracking::Tracking tracker(Info(c.appid, c.file_name), FastOptions());
    EXPECT_EQ(tracker.EventFilePath(), folder + c.base + ".json") << c.appid;
    EXPECT_EQ(tracker.ResultFilePath(), folder + c.base + "_last_result.txt") << c.appid;
    EXPECT_EQ(LogLines(log), before + 1) << c.appid;
  }
}

TEST(TrackingFilesTest, ResultFileReading) {
  struct Case {
    const char* text;  // nullptr: no result file
    uint64_t line;
    bool date_is_now;
  };
  const Case cases[] = {
      {nullptr, 0, true},
      {"{\"breackLine\":4,\"deleteDate\":1234}", 4, false},
      {"{}", 0, true},
      {"{\"breackLine\":2}", 2, true},
      {"not json", 0, true},
      {"", 0, true},
      {"{\"breackLine\":\"x\",\"deleteDate\":1234}", 0, true},
      {"{\"breackLine\":-3,\"deleteDate\":1234}", 0, false},
      {"{\"breackLine\":1,\"deleteDate\":-5}", 0, true},
      {"[1,2]", 0, true},
  };
  TempHome home;
  tracking::Tracking tracker(Info("app", "results"), FastOptions());
  for (const auto& c : cases) {
    if (c.text == nullptr) {
      std::remove(tracker.ResultFilePath().c_str());
    } else {
      WriteAll(tracker.ResultFilePath(), c.text);
    }
    const int64_t before = tracking::GetEventStamp();
    const auto [line, date] = tracker.GetLastFlushResultByFile();
    const int64_t after = tracking::GetEventStamp();
    const std::string name = c.text == nullptr ? "(none)" : c.text;
    EXPECT_EQ(line, c.line) << name;
    if (c.date_is_now) {
      EXPECT_GE(date, static_cast<uint64_t>(before)) << name;
      EXPECT_LE(date, static_cast<uint64_t>(after)) << name;
    } else {
      EXPECT_EQ(date, 1234u) << name;
    }
  }
}

TEST(TrackingFilesTest, FlushRefusedWithoutRunningHandle) {
  TempHome home;
  tracking::Tracking tracker(Info("app", "refused"), FastOptions());
  ASSERT_TRUE(tracker.Cache(MakeEvent("e1")));
  EXPECT_FALSE(tracker.Flush(nullptr));
  EXPECT_FALSE(tracker.Flush(std::make_shared<std::atomic<bool>>(false)));
  EXPECT_FALSE(Exists(tracker.EventFilePath()));
  // With a running handle the memory goes to the file (the upload fails: no client).
  EXPECT_TRUE(tracker.Flush(std::make_shared<std::atomic<bool>>(true)));
  EXPECT_EQ(ReadAll(tracker.EventFilePath()), "{\"$sp\":[" + EventJson("e1") + "]}\n");
}

TEST(TrackingFilesTest, UnwritableEventsFileLosesTheBatch) {
  TempHome home;
  tracking::Tracking tracker(Info("app", "blocked"), FastOptions());
  ASSERT_EQ(::mkdir(tracker.EventFilePath().c_str(), 0700), 0);
  const size_t before = LogLines("error when open file: " + tracker.EventFilePath() + " ");
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(tracker.Cache(MakeEvent("e")));
  EXPECT_EQ(LogLines("error when open file: " + tracker.EventFilePath() + " "), before + 1);
  ::rmdir(tracker.EventFilePath().c_str());
  tracker.Close();
  EXPECT_FALSE(Exists(tracker.EventFilePath()));  // the batch is gone from memory
}

TEST(TrackingStartTest, IncompleteAddressAndNoClient) {
  struct Case {
    std::string origin;
    std::string pathname;
    const char* log;
  };
  const Case cases[] = {{"", "/p", "http url origin is null"}, {"http://127.0.0.1:1", "", "http url pathname is null"}};
  TempHome home;
  for (const auto& c : cases) {
    ReportInfo info = Info("app", "start");
    info.origin = c.origin;
    info.pathname = c.pathname;
    tracking::Tracking tracker(info, FastOptions());
    const size_t before = LogLines(c.log);
    EXPECT_FALSE(tracker.Start());
    EXPECT_EQ(LogLines(c.log), before + 1);
  }
  tracking::Tracking tracker(Info("app", "start"), FastOptions());
  const size_t before = LogLines("http client is nullptr, event controller maybe closed");
  EXPECT_FALSE(tracker.Report(MakeEvent("e")));
  EXPECT_GT(LogLines("http client is nullptr, event controller maybe closed"), before);
}

}  // namespace

namespace {

TEST(TrackingDnsTest, FailedLookupsArePaused) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    ASSERT_EQ(testsupport::UseLoopbackResolver(""), "");
    TempHome home;
    ReportInfo info = Info("app", "dns");
    info.origin = "http://nowhere.invalid:8080";
    info.pathname = "/up";
    tracking::Tracking tracker(info, FastOptions());  // 200 ms pause
    const std::string log = "dns resolve [nowhere.invalid:8080] fail";
    ASSERT_TRUE(tracker.Start());
    ASSERT_TRUE(testsupport::WaitFor([&] { return LogLines(log) >= 1; }));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(LogLines(log), 6u);
    EXPECT_FALSE(tracker.Report(MakeEvent("e")));
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

}  // namespace
