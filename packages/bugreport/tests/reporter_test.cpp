#include "bugreport/reporter.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bugreport/utils/file_utils.h"
#include "bugreport/worker/worker.h"
#include "cloud_peer/test_cloud.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace bugreport {
namespace {

using cloud_peer::CloudOptions;
using cloud_peer::CloudRequest;
using cloud_peer::TestCloud;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0) out.append(buf, n);
  ::pclose(pipe);
  return out;
}

void Write(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
  utimbuf times{1700000000, 1700000000};
  ::utime(path.c_str(), &times);
}

// Counts calls of one report's callback and the thread it ran on.
struct Outcome {
  std::mutex lock;
  std::vector<int> results;
  std::string thread;
  Reporter::Callback Callback() {
    return [this](int result) {
      char name[32] = {};
      pthread_getname_np(pthread_self(), name, sizeof(name));
      std::lock_guard<std::mutex> guard(lock);
      results.push_back(result);
      thread = name;
    };
  }
  bool Wait() {
    return testsupport::WaitFor([this] {
      std::lock_guard<std::mutex> guard(lock);
      return !results.empty();
    });
  }
  int Result() {
    std::lock_guard<std::mutex> guard(lock);
    return results.empty() ? 12345 : results[0];
  }
};

class BugReporter : public ::testing::Test {
 protected:
  void SetUp() override { cloud_.SetBugReportApp("APP", "s3cret"); }

  BaseInfo Base(const std::string& path = "/fb") const {
    BaseInfo b;
    b.protocol = kHttp;
    b.host = cloud_.BaseUrl();
    b.path = path;
    b.appId = "APP";
    b.appSecret = "s3cret";
    b.appName = "appName";
    b.version = "1.0";
    b.usrId = "u1";
    return b;
  }

  // Runs one report to its callback; the callback must come exactly once.
  int RunOne(Reporter& reporter, std::shared_ptr<ReportInfo> info) {
    Outcome outcome;
    reporter.AsyncReport(std::move(info), outcome.Callback());
    EXPECT_TRUE(outcome.Wait());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard<std::mutex> guard(outcome.lock);
    EXPECT_EQ(outcome.results.size(), 1u);
    EXPECT_EQ(outcome.thread, "bugworker");
    return outcome.results.empty() ? 12345 : outcome.results[0];
  }

  std::shared_ptr<ReportInfo> Info(const std::vector<std::pair<std::string, std::string>>& props = {{"type", "t"}}) {
    auto info = std::make_shared<ReportInfo>();
    for (const auto& p : props) info->SetProperty(p.first, p.second);
    return info;
  }

  std::vector<CloudRequest> Posts() const { return cloud_.Requests(); }

  TestCloud cloud_;
  testsupport::TempDir dir_;
};

TEST_F(BugReporter, RecordTextAtTheCloud) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> props;
    std::string body;
  };
  const std::string base_head =
      "{\"appName\":\"appName\",\"devGraph\":\"\",\"devId\":\"\",\"devName\":\"\",\"devNet\":\"\",\"devRom\":\"\",";
  const std::vector<Case> cases = {
      {{{"type", "t"}}, base_head + "\"devVersion\":\"\",\"extra\":null,\"message\":\"t\",\"name\":\"appName\",\"sysLang\":"
                                    "\"\",\"sysName\":\"\",\"sysVersion\":\"\",\"type\":\"t\",\"usrId\":\"u1\",\"version\":\"1.0\"}"},
      {{{"build", "42"}, {"usrDescription", "caf\xc3\xa9"}},
       "{\"appName\":\"appName\",\"build\":\"42\",\"devGraph\":\"\",\"devId\":\"\",\"devName\":\"\",\"devNet\":\"\","
       "\"devRom\":\"\",\"devVersion\":\"\",\"extra\":{\"build\":\"42\"},\"name\":\"appName\",\"sysLang\":\"\",\"sysName\":"
       "\"\",\"sysVersion\":\"\",\"usrDescription\":\"caf\xc3\xa9\",\"usrId\":\"u1\",\"version\":\"1.0\"}"},
      {{{"devVersion", "9"}}, base_head + "\"devVersion\":\"9\",\"extra\":{\"devVersion\":\"9\"},\"name\":\"appName\","
                                          "\"sysLang\":\"\",\"sysName\":\"\",\"sysVersion\":\"\",\"usrId\":\"u1\",\"version\":\"1.0\"}"},
      {{}, "{\"extra\":null}"},
  };
  Reporter reporter(Base());
  for (const Case& c : cases) EXPECT_EQ(RunOne(reporter, Info(c.props)), 0);
  const auto records = cloud_.Requests("POST", "/fb/APP/bug");
  ASSERT_EQ(records.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(records[i].body, cases[i].body);
    EXPECT_EQ(records[i].Header("Content-Type"), "application/json");
  }

  EXPECT_EQ(RunOne(reporter, Info({{"message", "bad \xff"}})), -1208);
  EXPECT_EQ(Posts().size(), cases.size());
  EXPECT_EQ(testsupport::GrepOwnLog("get report info fail, json error: ").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("json parse fail, ec: ").size(), 1u);
}

TEST_F(BugReporter, SignedRequestsAndPaths) {
  Write(dir_.path() + "/a.log", "a");
  struct Case {
    std::string path;
    std::string record;
  };
  for (const Case& c : {Case{"/fb", "/fb/APP/bug"}, Case{"/fb/", "/fb/APP/bug"}, Case{"", "/APP/bug"}}) {
    TestCloud cloud;
    cloud.SetBugReportApp("APP", "s3cret");
    BaseInfo base = Base(c.path);
    base.host = cloud.BaseUrl();
    Reporter reporter(base);
    auto first = Info();
    first->AddLogFilePath(dir_.path() + "/a.log");
    const int64_t before = NowMs();
    Outcome one;
    Outcome two;
    reporter.AsyncReport(first, one.Callback());
    reporter.AsyncReport(Info(), two.Callback());
    ASSERT_TRUE(one.Wait());
    ASSERT_TRUE(two.Wait());
    const int64_t after = NowMs();
    EXPECT_EQ(one.Result(), 0);
    EXPECT_EQ(two.Result(), 0);
    const auto mine = cloud.Requests();
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[0].path, c.record);
    EXPECT_EQ(mine[1].target, c.record.substr(0, c.record.size() - 4) + "/log/r1");
    EXPECT_EQ(mine[2].path, c.record);
    EXPECT_EQ(mine[0].Header("x-auth-time"), mine[1].Header("x-auth-time"));
    EXPECT_EQ(mine[0].Header("x-auth-sign"), mine[1].Header("x-auth-sign"));
    int64_t last = before;
    for (const auto& r : {mine[0], mine[2]}) {
      EXPECT_EQ(r.Header("x-auth-app"), "APP");
      const int64_t t = std::stoll(r.Header("x-auth-time"));
      EXPECT_GE(t, last);
      EXPECT_LE(t, after);
      EXPECT_EQ(r.Header("x-auth-sign"), GetStringMd5("&time=" + r.Header("x-auth-time") + "&appSecret=s3cret"));
      last = t;
    }
  }
}

TEST_F(BugReporter, WrongSecretGetsTheCloudsRefusal) {
  Write(dir_.path() + "/a.log", "a");
  BaseInfo base = Base();
  base.appSecret = "wrong";
  Reporter reporter(base);
  auto info = Info();
  info->AddLogFilePath(dir_.path() + "/a.log");
  EXPECT_EQ(RunOne(reporter, info), 401);
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_NE(::access((dir_.path() + "/log_collection.zip").c_str(), F_OK), 0);
}

TEST_F(BugReporter, Outcomes) {
  const std::string d = dir_.path();
  Write(d + "/a.log", "a");
  struct Case {
    int record_status;
    std::string record_body;
    int file_status;  // 0: default reply
    bool logs;
    bool zip_blocked;
    int result;
    size_t posts;
    std::string line;
  };
  const std::vector<Case> cases = {
      {200, "{\"id\":\"r1\"}", 0, true, false, 0, 2, ""},
      {500, "oops", 0, true, false, 500, 1, "report fail, status: 500"},
      {200, "[]", 0, true, false, -1208, 1, "parse json error, get id fail, ec: "},
      {200, "text", 0, true, false, -1208, 1, "parse json error, get id fail, ec: "},
      {200, "{\"id\":5}", 0, true, false, -1208, 1, "parse json error, get id fail, ec: "},
      {200, "{\"id\":\"r1\"}", 403, true, false, 403, 2, ""},
      {200, "{\"id\":\"r1\"}", 0, false, false, 0, 1, "no zip file, skip upload files"},
      {200, "{\"id\":\"r1\"}", 0, true, true, -1204, 2, "zip fail"},
      {200, "{\"id\":\"r1\"}", 500, true, true, 500, 2, "zip fail"},
  };
  for (const Case& c : cases) {
    TestCloud cloud;
    cloud.SetBugReportApp("APP", "s3cret");
    cloud.SetReply("POST", "/fb/APP/bug", c.record_status, c.record_body);
    if (c.file_status != 0) cloud.SetReply("POST", "/fb/APP/log/r1", c.file_status, "no");
    if (c.zip_blocked) ::mkdir((d + "/log_collection.zip").c_str(), 0755);
    BaseInfo base = Base();
    base.host = cloud.BaseUrl();
    Reporter reporter(base);
    auto info = Info();
    if (c.logs) info->AddLogFilePath(d + "/a.log");
    const size_t lines = c.line.empty() ? 0 : testsupport::GrepOwnLog(c.line).size();
    EXPECT_EQ(RunOne(reporter, info), c.result) << c.record_body << " " << c.file_status;
    const auto posts = cloud.Requests();
    EXPECT_EQ(posts.size(), c.posts) << c.record_body;
    if (!c.line.empty()) {
      EXPECT_EQ(testsupport::GrepOwnLog(c.line).size(), lines + 1) << c.line;
    }
    if (c.zip_blocked) {
      ASSERT_EQ(posts.size(), 2u);
      EXPECT_EQ(posts[1].files.at("file").filename, "error_reason.txt");
      EXPECT_EQ(posts[1].files.at("file").content, "zip fail, zip error code: -1204");
      ::rmdir((d + "/log_collection.zip").c_str());
    }
    EXPECT_NE(::access((d + "/log_collection.zip").c_str(), F_OK), 0) << c.record_body;
  }
  EXPECT_EQ(testsupport::GrepOwnLog("file is null").size(), 1u);

  BaseInfo refused = Base();
  refused.host = "127.0.0.1:" + std::to_string(testsupport::ClosedPort());
  Reporter reporter(refused);
  EXPECT_EQ(RunOne(reporter, Info()), -1);
}

TEST_F(BugReporter, ArchiveAsTheCloudReceivesIt) {
  const std::string d = dir_.path();
  for (const char* sub : {"/z", "/z/logs", "/z/logs/sub"}) ::mkdir((d + sub).c_str(), 0755);
  Write(d + "/z/logs/a.log", "alpha");
  Write(d + "/z/logs/sub/b.log", "beta");
  Write(d + "/a.log", "top");
  auto info = Info();
  info->AddLogFile({d + "/a.log", "n"});
  info->AddLogFilePath(d + "/z/logs");
  Reporter reporter(Base());
  EXPECT_EQ(RunOne(reporter, info), 0);
  EXPECT_EQ(testsupport::GrepOwnLog("zip start, name: " + d + "/z/log_collection.zip").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("remove [" + d + "/z/log_collection.zip] result: true").size(), 1u);
  EXPECT_NE(::access((d + "/z/log_collection.zip").c_str(), F_OK), 0);
  const auto files = cloud_.Requests("POST", "/fb/APP/log/r1");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].files.at("name").content, "log_collection.zip");
  EXPECT_EQ(files[0].files.at("message").content, "log file");
  const std::string saved = d + "/received.zip";
  std::ofstream(saved, std::ios::binary) << files[0].files.at("file").content;
  EXPECT_NE(Shell("unzip -t '" + saved + "'").find("No errors detected"), std::string::npos);
  const std::string listing = Shell("zipinfo -T '" + saved + "'");
  for (const char* entry : {"n/a.log", "logs/a.log", "logs/sub/b.log"}) {
    EXPECT_NE(listing.find(std::string("defX 20231114.221320 ") + entry), std::string::npos) << listing;
  }
  EXPECT_EQ(Shell("unzip -p '" + saved + "' logs/sub/b.log"), "beta");
}

TEST_F(BugReporter, IdIsOnePathSegment) {
  Write(dir_.path() + "/a.log", "a");
  struct Case {
    std::string id;
    std::string target;
  };
  for (const Case& c : {Case{"a/b?c#d", "/fb/APP/log/a%2Fb%3Fc%23d"}, Case{"R-1_a.~", "/fb/APP/log/R-1_a.~"},
                        Case{"", "/fb/APP/log/"}}) {
    cloud_.SetReply("POST", "/fb/APP/bug", 200, c.id.empty() ? "{}" : "{\"id\":\"" + c.id + "\"}");
    Reporter reporter(Base());
    auto info = Info();
    info->AddLogFilePath(dir_.path() + "/a.log");
    RunOne(reporter, info);
    const auto all = Posts();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().target, c.target);
  }
}

TEST(BugReporterHttps, VerifiesTheService) {
  TestCloud cloud(CloudOptions{true});
  cloud.SetBugReportApp("APP", "s3cret");
  struct Case {
    std::string ca;
    int result;
  };
  for (const Case& c : {Case{cloud.CaFile(), 0}, Case{"", -1}, Case{"/nonexistent/ca.pem", -1}}) {
    BaseInfo base;
    base.protocol = kHttps;
    base.host = "127.0.0.1:" + std::to_string(cloud.Port());
    base.path = "/fb";
    base.appId = "APP";
    base.appSecret = "s3cret";
    base.caFile = c.ca;
    Reporter reporter(base);
    std::promise<int> done;
    auto info = std::make_shared<ReportInfo>();
    info->SetProperty("type", "t");
    reporter.AsyncReport(info, [&](int r) { done.set_value(r); });
    auto future = done.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(future.get(), c.result) << c.ca;
  }
  EXPECT_EQ(cloud.Requests().size(), 1u);
  EXPECT_GE(testsupport::GrepOwnLog("msg: SSLServerVerification").size(), 1u);
  EXPECT_TRUE(testsupport::GrepOwnLog("disable server certificate verification").empty());
  // The reporters' detached threads let go of their TLS clients before the
  // process ends (OpenSSL frees its locks at exit).
  EXPECT_TRUE(Worker::WaitForThreads(std::chrono::seconds(10)));
}

TEST_F(BugReporter, DestructionDropsQueuedReports) {
  Write(dir_.path() + "/a.log", "a");
  cloud_.SetMode("POST", "/fb/APP/bug", TestCloud::Mode::kStall);
  Outcome one;
  Outcome two;
  Outcome three;
  {
    Reporter reporter(Base());
    auto info = Info();
    info->AddLogFilePath(dir_.path() + "/a.log");
    reporter.AsyncReport(info, one.Callback());
    reporter.AsyncReport(Info(), two.Callback());
    reporter.AsyncReport(Info(), three.Callback());
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud_.Held("POST", "/fb/APP/bug") == 1; }));
  }
  cloud_.SetReply("POST", "/fb/APP/bug", 200, "{\"id\":\"r1\"}");
  cloud_.Release("POST", "/fb/APP/bug");
  ASSERT_TRUE(one.Wait());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(one.results, (std::vector<int>{-1}));
  EXPECT_TRUE(two.results.empty());
  EXPECT_TRUE(three.results.empty());
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_NE(::access((dir_.path() + "/log_collection.zip").c_str(), F_OK), 0);
}

TEST_F(BugReporter, ReportsFromFourThreads) {
  Reporter reporter(Base());
  std::atomic<int> done{0};
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 5; ++i) {
        reporter.AsyncReport(Info(), [&](int r) {
          if (r == 0) ++ok;
          ++done;
        });
      }
    });
  }
  for (auto& t : threads) t.join();
  ASSERT_TRUE(testsupport::WaitFor([&] { return done.load() == 20; }));
  EXPECT_EQ(ok.load(), 20);
  EXPECT_EQ(cloud_.Count("POST", "/fb/APP/bug"), 20u);
}

}  // namespace
}  // namespace bugreport
