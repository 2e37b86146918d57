// The analytics facade against the test cloud: configuration, the choice of
// application id, pending events and concurrent reporters.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <atomic>
#include <regex>
#include <set>
#include <thread>

#include "event_report/event_report.h"
#include "event_report/fileshare_event_report.h"
#include "event_report/near_device_event_report.h"
#include "event_report/utils_event_report.h"
#include "event_report_test_support.h"
#include "testsupport/env_guard.h"
#include "utils/app_utils.h"

namespace {

using namespace reporttest;
using cloud_peer::TestCloud;

TEST(EventReportTest, ConfiguresControllerAndUploadsAfterStart) {
  InScene([](Scene& s) {
    const std::string version = GetClientVersion().toStdString();
    EventReport* report = EventReport::Instance();
    EXPECT_EQ(report, EventReport::Instance());
    EXPECT_STREQ(report->metaObject()->className(), "EventReport");
    EXPECT_EQ(LogLines("KVS_TEST: "), 1u);
    EXPECT_EQ(LogLines("event report to product server"), 1u);
    EXPECT_EQ(LogLines("set report time :3"), 1u);
    EXPECT_EQ(LogLines("enable log: true"), 1u);
    EXPECT_EQ(LogLines("set app version : " + version), 1u);

    report->Report("before_start");
    report->SetEventProperty<int>("with_props", "n", 1);
    report->ETReport("with_props");
    EXPECT_EQ(s.cloud->Count("POST", TestCloud::kStrategyPath), 0u);
    report->Start();
    ASSERT_TRUE(WaitForEvents(*s.cloud, 2)) << Dump(Uploaded(*s.cloud));
    EXPECT_EQ(Uploaded(*s.cloud), (std::vector<json>{Ev("before_start"), Ev("with_props", {{"n", 1}})}));

    const auto first = s.cloud->Requests("POST", TestCloud::kTrackingUploadPath).front();
    EXPECT_EQ(first.Header("X-Tormay-Appid"), event::GetEventReportConfig().product_appid);
    const json cp = json::parse(first.body).at("$cp");
    EXPECT_EQ(cp.at("os_bit"), 64);
    EXPECT_TRUE(cp.at("os_bit").is_number());
    EXPECT_EQ(cp.at("res"), "800x600");
    EXPECT_EQ(cp.at("app_version"), version);
    EXPECT_EQ(cp.at("channel"), "zentor");
    EXPECT_TRUE(cp.contains("event_lib_version"));
    EXPECT_TRUE(cp.contains("device_id"));

    // After Close the events wait for the next Start.
    report->Close();
    report->Report("after_close");
    report->Start();
    ASSERT_TRUE(WaitForEvents(*s.cloud, 3)) << Dump(Uploaded(*s.cloud));
    EXPECT_EQ(Uploaded(*s.cloud).back(), Ev("after_close"));
    EXPECT_EQ(Uploaded(*s.cloud).size(), 3u);
    EXPECT_EQ(s.cloud->Requests("POST", TestCloud::kTrackingUploadPath).back().Header("X-Tormay-Appid"),
              event::GetEventReportConfig().product_appid);
  });
}

TEST(EventReportTest, AppidFollowsVersionAndKvsTest) {
  InScene([](Scene&) {
    const auto& config = event::GetEventReportConfig();
    const std::regex form("[0-9a-f]{32}");
    for (const auto* id : {&config.dev_appid, &config.test_appid, &config.product_appid}) {
      EXPECT_TRUE(std::regex_match(*id, form)) << *id;
    }
    EXPECT_NE(config.dev_appid, config.test_appid);
    EXPECT_NE(config.dev_appid, config.product_appid);
    EXPECT_NE(config.test_appid, config.product_appid);

    struct Case {
      std::optional<std::string> kvs_test;
      QString version;
      const std::string* id;
      const char* line;
      bool logs_variable;
    };
    const QString release = GetClientVersion();
    const std::vector<Case> cases = {
        {"1", release, &config.test_appid, "event report to test server", true},
        {"on", release, &config.test_appid, "event report to test server", true},
        {"True", release, &config.test_appid, "event report to test server", true},
        {"TRUE", release, &config.test_appid, "event report to test server", true},
        {"yes", release, &config.product_appid, "event report to product server", true},
        {"2", release, &config.product_appid, "event report to product server", true},
        {" 1", release, &config.product_appid, "event report to product server", true},
        {"", release, &config.product_appid, "event report to product server", true},
        {std::nullopt, release, &config.product_appid, "event report to product server", true},
        {"1", "Unknown", &config.dev_appid, "event report to dev server", false},
        {"1", "unknown", &config.test_appid, "event report to test server", true},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.kvs_test.value_or("(unset)") + " / " + c.version.toStdString());
      testsupport::EnvGuard env("KVS_TEST", c.kvs_test);
      const size_t lines = LogLines(c.line);
      const size_t variable = LogLines("KVS_TEST: " + c.kvs_test.value_or(""));
      EXPECT_EQ(EventReport::GetAppid(c.version), *c.id);
      EXPECT_EQ(LogLines(c.line), lines + 1);
      EXPECT_EQ(LogLines("KVS_TEST: " + c.kvs_test.value_or("")), variable + (c.logs_variable ? 1 : 0));
    }
  });
}

TEST(EventReportTest, TestIdReachesUploadHeader) {
  InScene(
      [](Scene& s) {
        EventReport::Instance()->Report("probe");
        EventReport::Instance()->Start();
        ASSERT_TRUE(WaitForEvents(*s.cloud, 1));
        EXPECT_EQ(s.cloud->Requests("POST", TestCloud::kTrackingUploadPath).front().Header("X-Tormay-Appid"),
                  event::GetEventReportConfig().test_appid);
        EXPECT_EQ(LogLines("KVS_TEST: tRuE"), 1u);
      },
      {{"KVS_TEST", "tRuE"}});
}

// Each step is one facade call and what it must leave: the error line when a
// send has nothing to send, the events the cloud gets in the end.
TEST(EventReportTest, PendingEvents) {
  InScene([](Scene& s) {
    EventReport* report = EventReport::Instance();
    const std::string missing = "send event report error, ec: map::at:  key not found, code: ";
    struct Step {
      const char* what;
      std::function<void()> call;
      std::string error_code;  // code named by a new error line, or ""
    };
    const std::vector<Step> steps = {
        {"first value", [&] { report->SetEventProperty<int>("twice", "k", 1); }, ""},
        {"second value replaces", [&] { report->SetEventProperty<std::string>("twice", "k", "second"); }, ""},
        {"bool", [&] { report->SetEventProperty<bool>("twice", "b", true); }, ""},
        {"unsigned", [&] { report->SetEventProperty<unsigned int>("twice", "u", 4294967295u); }, ""},
        {"negative", [&] { report->SetEventProperty<int>("twice", "i", -7); }, ""},
        {"c string", [&] { report->SetEventProperty<const char*>("twice", "c", "txt"); }, ""},
        {"send", [&] { report->ETReport("twice"); }, ""},
        {"send again", [&] { report->ETReport("twice"); }, "twice"},
        {"never pending", [&] { report->ETReport("x"); }, "x"},
        {"pending kept", [&] { report->SetEventProperty<std::string>("both", "k", "v"); }, ""},
        {"plain of a pending code", [&] { report->Report("both"); }, ""},
        {"pending sent later", [&] { report->ETReport("both"); }, ""},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      const size_t errors = LogLines("send event report error");
      step.call();
      const auto lines = testsupport::GrepOwnLog("send event report error");
      ASSERT_EQ(lines.size(), errors + (step.error_code.empty() ? 0 : 1));
      if (!step.error_code.empty()) {
        const std::string expected = missing + step.error_code;
        EXPECT_EQ(lines.back().substr(lines.back().size() - expected.size()), expected) << lines.back();
      }
    }
    report->Start();
    const std::vector<json> expected = {
        Ev("twice", {{"k", "second"}, {"b", true}, {"u", 4294967295u}, {"i", -7}, {"c", "txt"}}),
        Ev("both"),
        Ev("both", {{"k", "v"}}),
    };
    ASSERT_TRUE(WaitForEvents(*s.cloud, expected.size())) << Dump(Uploaded(*s.cloud));
    const auto events = Uploaded(*s.cloud);
    EXPECT_EQ(events, expected) << Dump(events);
    EXPECT_TRUE(events.front().at("b").is_boolean());
    EXPECT_TRUE(events.front().at("k").is_string());
  });
}

// Three threads report through the reporters at once while common properties
// change: every event arrives whole and exactly once.
TEST(EventReportTest, ConcurrentReportersDeliverWholeEventsOnce) {
  InScene([](Scene& s) {
    constexpr int kEach = 60;
    EventReport::Instance()->Start();
    std::atomic<int> ready{0};
    auto gate = [&ready] {
      ready.fetch_add(1);
      while (ready.load() < 3) std::this_thread::yield();
    };
    std::thread files([&] {
      gate();
      event::FileshareEventReport reporter;
      for (int i = 0; i < kEach; ++i) reporter.FileSend(i, i * 10, "t1");
    });
    std::thread beacons([&] {
      gate();
      event::NearDeviceEventReport reporter;
      const std::string bssid = "11:22:33";
      for (int i = 0; i < kEach; ++i) reporter.BeaconStartConnect({bssid, true, false, true, false, i, i + 1, i + 2});
    });
    std::thread scores([&] {
      gate();
      event::UtilsEventReport reporter;
      for (int i = 0; i < kEach; ++i) {
        EventReport::Instance()->SetCommonProperty<std::string>("receiver_app_version", std::to_string(i));
        reporter.ExperienceScore(i, "d" + std::to_string(i));
      }
    });
    files.join();
    beacons.join();
    scores.join();

    ASSERT_TRUE(WaitForEvents(*s.cloud, 3 * kEach, std::chrono::seconds(60))) << Uploaded(*s.cloud).size();
    std::map<std::string, std::multiset<int>> seen;
    for (const auto& e : Uploaded(*s.cloud)) {
      const std::string code = e.at("$code");
      if (code == "send_file") {
        const int n = e.at("num_of_files");
        EXPECT_EQ(e, Ev(code, {{"num_of_files", n}, {"file_fomat", "t1"}, {"file_size", n * 10}}));
        seen[code].insert(n);
      } else if (code == "beacon_start_connect") {
        const int n = e.at("wifi_index");
        EXPECT_EQ(e, Ev(code, {{"receiver_bssid", "11:22:33"},
                               {"is_wifi_device", true},
                               {"is_ble_device", false},
                               {"is_ultrasound_device", true},
                               {"is_p2p_device", false},
                               {"wifi_index", n},
                               {"ble_index", n + 1},
                               {"ultrasound_index", n + 2}}));
        seen[code].insert(n);
      } else if (code == "experience_score") {
        const int n = e.at("nps_score");
        EXPECT_EQ(e, Ev(code, {{"nps_score", n}, {"nps_detail", "d" + std::to_string(n)}}));
        seen[code].insert(n);
      } else {
        ADD_FAILURE() << "unexpected " << e.dump();
      }
    }
    for (const char* code : {"send_file", "beacon_start_connect", "experience_score"}) {
      std::multiset<int> all;
      for (int i = 0; i < kEach; ++i) all.insert(i);
      EXPECT_EQ(seen[code], all) << code;
    }
    EXPECT_EQ(Uploaded(*s.cloud).size(), 3u * kEach);
  });
}

}  // namespace
