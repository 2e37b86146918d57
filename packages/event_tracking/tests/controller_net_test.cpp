// The controller against the test cloud: the application's sequence, direct
// reports, timer changes and the life cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cloud_peer/test_cloud.h"
#include "event_tracking/event_tracking_controller.h"
#include "testsupport/wait.h"
#include "tracking_fixture.h"

namespace {

using cloud_peer::TestCloud;
using namespace tracking_test;

constexpr char kUpload[] = "/tracking/upload";
constexpr char kStrategy[] = "/buz/strategy/ip";

class ControllerNetTest : public ::testing::Test {
 protected:
  ReportInfo Info(const std::string& appid) {
    ReportInfo info;
    info.appid = appid;
    info.file_name = appid;
    info.strategy_origin = cloud_.BaseUrl();
    return info;
  }
  // Every event of every upload so far.
  std::vector<nlohmann::json> UploadedEvents() {
    std::vector<nlohmann::json> out;
    for (const auto& r : cloud_.Requests("POST", kUpload)) {
      const auto body = nlohmann::json::parse(r.body);
      for (const auto& e : body.at("$sp")) out.push_back(e);
    }
    return out;
  }
  bool HasCode(const std::string& code) {
    for (const auto& e : UploadedEvents()) {
      if (e.at("$code") == code) return true;
    }
    return false;
  }
  void WaitClientReady(const std::string& appid) {
    ASSERT_TRUE(testsupport::WaitFor([&] { return LogLines("init tracking client, appid: " + appid + ",") > 0; }));
  }

  TempHome home_;
  TestCloud cloud_;
};

TEST_F(ControllerNetTest, ApplicationSequenceUploadsEveryEvent) {
  const std::string version_log = "create reportor, version: T.2.3.2.0-b089ef5";
  const size_t created = LogLines(version_log);
  const size_t start_fail = LogLines("start fail, retry...");
  tracking::EventTrackingController controller(Info("seq_app"));
  EXPECT_EQ(LogLines(version_log), created + 1);
  controller.SetReportTime(3);
  controller.SetEnableLog(true);
  controller.SetCommonProperty("app_text", "t");
  controller.SetCommonProperty("app_int", 5);
  EXPECT_GE(LogLines("set common property, key: app_int, value: 5"), 1u);

  tracking::Event early("early");
  const int64_t t0 = tracking::GetEventStamp();
  controller.Report(&early);
  controller.Start();
  controller.ForcedRefresh();
  tracking::Event late("late");
  controller.Report(&late);
  const int64_t t1 = tracking::GetEventStamp();
  EXPECT_EQ(early.GetStringData().find("$ts"), std::string::npos);

  ASSERT_TRUE(testsupport::WaitFor([&] { return HasCode("early") && HasCode("late"); }, std::chrono::seconds(20)))
      << [&] { std::string s; for (auto& r : cloud_.Requests("POST", kUpload)) s += r.body + "\n"; return s; }();
  EXPECT_EQ(cloud_.Count("POST", kStrategy), 1u);
  EXPECT_EQ(LogLines("start fail, retry..."), start_fail + 1);
  const std::string base = cloud_.BaseUrl();
  EXPECT_EQ(LogLines("get full url: " + base + kUpload + ", origin: " + base + ", pathname: " + kUpload), 1u);
  EXPECT_EQ(LogLines("set origin: " + base), 1u);
  EXPECT_EQ(LogLines(std::string("set pathname: ") + kUpload), 1u);
  for (const auto& e : UploadedEvents()) {
    const auto ts = e.at("$ts").get<int64_t>();
    EXPECT_GE(ts, t0);
    EXPECT_LE(ts, t1);
  }
  const auto request = cloud_.Requests("POST", kUpload).front();
  const auto cp = nlohmann::json::parse(request.body).at("$cp");
  for (const char* key : {"event_lib_version", "access", "mc", "ip", "device_model", "os", "os_version", "device_brand",
                          "device_name", "device_id", "cpu", "lang", "$tid"}) {
    EXPECT_TRUE(cp.contains(key)) << key;
  }
  EXPECT_EQ(cp.size(), 15u);
  EXPECT_EQ(cp.at("event_lib_version"), "T.2.3.2.0-b089ef5");
  EXPECT_EQ(cp.at("access"), "WIFI");
  EXPECT_EQ(cp.at("mc"), cp.at("$tid"));
  EXPECT_EQ(cp.at("app_text"), "t");
  EXPECT_EQ(cp.at("app_int"), 5);
  EXPECT_EQ(request.Header("X-Tormay-Appid"), "seq_app");

  // A running timer re-armed logs its cancelled wait once.
  const size_t timer_errors = LogLines("flush timer error, messgae: [");
  controller.SetReportTime(5);
  EXPECT_TRUE(testsupport::WaitFor([&] { return LogLines("flush timer error, messgae: [") == timer_errors + 1; }));
  controller.Close();
  EXPECT_EQ(LogLines("flush timer error, messgae: ["), timer_errors + 1);
}

TEST_F(ControllerNetTest, DirectReportsAndFailedOnesCached) {
  tracking::EventTrackingController controller(Info("direct_app"));
  controller.Start();
  WaitClientReady("direct_app");
  ASSERT_TRUE(testsupport::WaitFor([&] { return LogLines("async foce flush to remote end") > 0; }));
  const size_t before = cloud_.Count("POST", kUpload);
  tracking::Event one("one");
  controller.Report(&one);
  ASSERT_TRUE(cloud_.WaitForCount("POST", kUpload, before + 1));
  EXPECT_TRUE(HasCode("one")) << [&] {
    const auto requests = cloud_.Requests("POST", kUpload);
    std::string s;
    for (auto& [k, v] : requests.back().headers) s += k + "=" + v + ";";
    return s;
  }();

  cloud_.SetScript("POST", kUpload, {{TestCloud::Mode::kReply, 500}});
  const size_t failed = LogLines("report fail, will cache");
  tracking::Event two("two");
  controller.Report(&two);
  ASSERT_TRUE(testsupport::WaitFor([&] { return LogLines("report fail, will cache") == failed + 1; }));
  controller.ForcedRefresh();
  ASSERT_TRUE(cloud_.WaitForCount("POST", kUpload, before + 3));
  const auto bodies = cloud_.Requests("POST", kUpload);
  EXPECT_NE(bodies[before + 2].body.find("\"two\""), std::string::npos);

  // Interval 0 while running: the timer stops and one flush runs.
  const size_t stops = LogLines("stop timer");
  controller.SetReportTime(0);
  EXPECT_EQ(LogLines("stop timer"), stops + 1);
}

TEST_F(ControllerNetTest, NotRunningCachesAndQueuesNothing) {
  tracking::EventTrackingController controller(Info("idle_app"));
  const size_t skip = LogLines("not running, skip start tiemr");
  const size_t refresh = LogLines("async forced refresh");
  controller.SetReportTime(2);
  controller.ForcedRefresh();
  EXPECT_EQ(LogLines("not running, skip start tiemr"), skip + 1);
  EXPECT_EQ(LogLines("async forced refresh"), refresh + 1);
  const size_t close = LogLines("already close");
  controller.Close();
  EXPECT_EQ(LogLines("already close"), close + 1);
  for (int i = 0; i < 5; ++i) {
    tracking::Event e("idle");
    controller.Report(&e);
  }
  tracking::Tracking probe(Info("idle_app"));
  EXPECT_TRUE(Exists(probe.EventFilePath()));
  EXPECT_EQ(cloud_.Count("POST", kStrategy), 0u);
}

TEST_F(ControllerNetTest, CloseDuringLookupPauseJoins) {
  cloud_.SetReply("POST", kStrategy, 500, "{}");
  tracking::EventTrackingController controller(Info("pause_app"));
  controller.Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return LogLines("retry get tracking url...") > 0; }));
  const size_t joins = LogLines("join thread end");
  controller.Close();
  EXPECT_EQ(LogLines("join thread end"), joins + 1);
}

TEST_F(ControllerNetTest, CloseDuringStalledLookupDetaches) {
  cloud_.SetMode("POST", kStrategy, TestCloud::Mode::kStall);
  {
    tracking::ControllerOptions options;
    options.close_wait = std::chrono::milliseconds(100);
    tracking::EventTrackingController controller(Info("stall_app"), options);
    controller.Start();
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud_.Held("POST", kStrategy) == 1; }));
    const size_t detach = LogLines("report thread detach");
    controller.Close();
    EXPECT_EQ(LogLines("report thread detach"), detach + 1);
  }
  cloud_.Release("POST", kStrategy);
  ASSERT_TRUE(testsupport::WaitFor([&] { return cloud_.Held("POST", kStrategy) == 0; }));
  EXPECT_EQ(cloud_.Count("POST", kUpload), 0u);
}

TEST_F(ControllerNetTest, SecondStartNeedsNoLookupAndKeepsAddress) {
  ReportInfo info = Info("restart_app");
  tracking::EventTrackingController controller(info);
  controller.Start();
  WaitClientReady("restart_app");
  controller.Close();
  const std::string ready = "init tracking client, appid: restart_app,";
  const size_t clients = LogLines(ready);
  controller.Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return LogLines(ready) > clients; }));
  tracking::Event e("again");
  controller.Report(&e);
  ASSERT_TRUE(testsupport::WaitFor([&] { return HasCode("again"); }));
  EXPECT_EQ(cloud_.Count("POST", kStrategy), 1u);
  controller.Close();

  ReportInfo fixed = Info("fixed_app");
  fixed.origin = cloud_.BaseUrl();
  fixed.pathname = kUpload;
  tracking::EventTrackingController configured(fixed);
  configured.Start();
  WaitClientReady("fixed_app");
  EXPECT_EQ(cloud_.Count("POST", kStrategy), 1u);
}

TEST_F(ControllerNetTest, PinCodeMaskedInLog) {
  tracking::EventTrackingController controller(Info("pin_app"));
  controller.SetEnableLog(true);
  tracking::Event e("connect_device");
  e.SetEventProperty("user_input_pin_code", "864213");
  controller.Report(&e);
  EXPECT_EQ(LogLines("864213"), 0u);
  EXPECT_GE(LogLines("\"user_input_pin_code\":\"***\""), 1u);
}

}  // namespace

namespace {

TEST_F(ControllerNetTest, ConcurrentReportsArriveExactlyOnce) {
  tracking::EventTrackingController controller(Info("stress_app"));
  controller.SetReportTime(1);
  controller.Start();
  std::atomic<bool> done{false};
  std::vector<std::thread> reporters;
  for (int t = 0; t < 4; ++t) {
    reporters.emplace_back([&controller, t] {
      for (int i = 0; i < 250; ++i) {
        tracking::Event e("stress");
        e.SetEventProperty("n", t * 1000 + i);
        controller.Report(&e);
      }
    });
  }
  std::thread props([&] {
    for (int i = 0; !done.load(); ++i) controller.SetCommonProperty("round", i);
  });
  std::thread knobs([&] {
    for (int i = 0; !done.load(); ++i) {
      controller.SetReportTime(i % 3 == 0 ? 0 : 1);
      controller.ForcedRefresh();
      std::this_thread::yield();
    }
  });
  for (auto& r : reporters) r.join();
  done.store(true);
  props.join();
  knobs.join();
  controller.SetReportTime(1);
  auto numbers = [&] {
    std::vector<int> out;
    for (const auto& e : UploadedEvents()) {
      if (e.at("$code") == "stress") out.push_back(e.at("n").get<int>());
    }
    return out;
  };
  ASSERT_TRUE(testsupport::WaitFor([&] { return numbers().size() >= 1000; }, std::chrono::seconds(60)))
      << numbers().size();
  auto got = numbers();
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got.size(), 1000u);
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 250; ++i) EXPECT_EQ(got[t * 250 + i], t * 1000 + i);
  }
}

}  // namespace
