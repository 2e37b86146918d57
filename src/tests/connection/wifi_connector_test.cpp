// Hotspot joins over the simulated Wi-Fi, each followed by a TCP check of a
// loopback listener. Each case runs in an analytics scene (a child process
// with the test cloud), where every join's "wifi_change_result" arrives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "connection/connector/tcp_connector/tcp_connector.h"
#include "connection/connector/wifi_connector/wifi_connector.h"
#include "connector_test_support.h"
#include "event_report/event_report.h"
#include "../event_report_test_support.h"
#include "platform/net/interface_addresses.h"
#include "platform/wifi/wifi_clock.h"
#include "platform/wifi/wifi_device.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"

namespace {

using connection::TcpConnector;
using connection::WifiConnector;
using connection::WifiInfo;
using contest::LogCount;
using contest::RecordingHook;
using platform::wifi::SimulatedAp;
using Calls = std::vector<std::pair<int, int>>;
using namespace std::chrono_literals;
using reporttest::json;
using reporttest::Scene;

// The Wi-Fi results the cloud got so far, as (error_code, error_msg); each
// carries a duration that is a number of milliseconds.
std::vector<std::pair<int, std::string>> WifiResults(const cloud_peer::TestCloud& cloud) {
  std::vector<std::pair<int, std::string>> out;
  for (const json& e : reporttest::Uploaded(cloud)) {
    if (e.value("$code", "") != "wifi_change_result") continue;
    EXPECT_TRUE(e.contains("duration") && e["duration"].is_number_integer() && e["duration"].get<int>() >= 0)
        << e.dump();
    out.emplace_back(e.value("error_code", -9999), e.value("error_msg", "?"));
  }
  return out;
}

bool WaitForResults(const cloud_peer::TestCloud& cloud, size_t count) {
  return testsupport::WaitFor([&] { return WifiResults(cloud).size() >= count; }, 30s);
}

platform::wifi::SimulatedWifi& Sim() { return platform::wifi::SimulatedWifiEnvironment(); }

SimulatedAp Ap(const std::string& ssid, const std::string& bssid, platform::wifi::Channel channel,
               const std::string& pass, bool remembered) {
  SimulatedAp ap;
  ap.ssid = ssid;
  ap.bssid = bssid;
  ap.channel = channel;
  ap.pass_phrase = pass;
  ap.remembered = remembered;
  return ap;
}

// Index of the first own log line holding the text at or after `from`; -1 when none.
long FindLine(const std::vector<std::string>& lines, const std::string& text, long from = 0) {
  for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
  }
  return -1;
}

class WifiConnectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SimulatedAddressSource().SetOpenFails(false);
    platform::SimulatedAddressSource().Set({});
    Sim().Reset();
  }
  void TearDown() override {
    Sim().SetScanHook(nullptr);
    Sim().Reset();
  }

  // The connector with a TCP check of the listener behind it.
  std::shared_ptr<WifiConnector> Chain(const WifiInfo& info) {
    auto wifi = std::make_shared<WifiConnector>(info);
    wifi->scan_window = 300ms;
    wifi->next = std::make_shared<TcpConnector>(connection::IpInfo{"127.0.0.1", listener_.Port()}, 10, 100);
    return wifi;
  }

  testsupport::OpenListener listener_;
};

TEST_F(WifiConnectorTest, JoinsByNameOrByScannedBssid) {
 reporttest::InScene([&](Scene& scene) {
  EventReport::Instance()->Start();
  std::vector<std::pair<int, std::string>> expected_results;
  const auto wrong = platform::wifi::SimulatedWifi::WrongPassPhraseError();
  const long long wrong_code = platform::wifi::SimulatedWifi::WrongPassPhraseError().code;
  const struct {
    const char* what;
    std::vector<SimulatedAp> aps;
    WifiInfo info;
    int result;
    Calls calls;
    std::string joined;  // SSID of the one associate call; empty: none
    std::string director_line;
    size_t passes;  // scan passes that listed Room-7
    std::string message;  // the analytics error_msg ("@wrong": the join's own)
  } cases[] = {
      {"ssid known",
       {Ap("Room-7", "a0:b1:c2:e4:f5:a6", {36, 2, 1}, "pass-7", true)},
       {"Room-7", "pass-7", "", "", 36, 2},
       1, {{0, 2}, {0, 1}}, "Room-7", "connect (Room-7), channel = 36", 0, ""},
      {"bssid tail known",
       // A named network without a BSSID is no match for any tail.
       {Ap("Decoy", "", {44, 2, 1}, "x", false), Ap("", "a0:b1:c2:00:00:01", {1, 1, 1}, "x", false),
        Ap("Room-7", "a0:b1:c2:e4:f5:a6", {44, 2, 1}, "pass-7", false)},
       {"", "pass-7", "e4:f5:a6", "", 0, 0},
       1, {{0, 2}, {0, 1}}, "Room-7", "connect (Room-7), channel = 44", 1, ""},
      {"matching ap without ssid",
       {Ap("", "a0:b1:c2:e4:f5:a6", {44, 2, 1}, "pass-7", false)},
       {"", "pass-7", "E4:F5:A6", "", 0, 0},
       1, {{-201, 2}, {0, 1}}, "", "", 0, "scan bssid failed"},
      {"wrong pass phrase",
       {Ap("Room-7", "a0:b1:c2:e4:f5:a6", {36, 2, 1}, "pass-7", true)},
       {"Room-7", "wrong", "", "", 36, 2},
       1, {{static_cast<int>(wrong_code), 2}, {0, 1}}, "Room-7", "connect (Room-7), channel = 36", 0, "@wrong"},
      {"no ssid, no bssid", {Ap("Room-7", "a0:b1:c2:e4:f5:a6", {36, 2, 1}, "pass-7", true)}, {"", "pass-7", "", "", 36, 0},
       2, {}, "", "", 0, ""},
      {"no pass phrase", {Ap("Room-7", "a0:b1:c2:e4:f5:a6", {36, 2, 1}, "pass-7", true)}, {"Room-7", "", "e4:f5:a6", "", 36, 0},
       2, {}, "", "", 0, ""},
  };
  // The director's own waits (association retries, DHCP) pass at once.
  platform::wifi::ScopedClock clock(std::make_shared<platform::wifi::VirtualClock>());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sim().Reset();
    for (const auto& ap : c.aps) Sim().AddAp(ap);
    auto wifi = Chain(c.info);
    RecordingHook hook;
    wifi->SetStepHook(hook.Hook());
    const size_t director = c.director_line.empty() ? 0 : LogCount(c.director_line);
    const size_t listed = LogCount("ssid: Room-7, bssid:A0:B1:C2:E4:F5:A6");
    const size_t not_found = LogCount("error_code = -201");
    EXPECT_EQ(wifi->SyncConnect(), c.result);
    EXPECT_EQ(hook.Calls(), c.calls);
    const auto associates = Sim().Associates();
    if (c.joined.empty()) {
      EXPECT_TRUE(associates.empty());
    } else {
      ASSERT_FALSE(associates.empty());
      for (const auto& a : associates) {
        EXPECT_EQ(a.ssid, c.joined);
        EXPECT_EQ(a.bssid, "a0:b1:c2:e4:f5:a6");
        EXPECT_EQ(a.password.value_or(""), c.info.password);
      }
      EXPECT_EQ(LogCount(c.director_line), director + 1);
    }
    if (c.info.ssid.empty() && !c.info.bssid.empty() && !c.info.password.empty()) {
      EXPECT_EQ(LogCount("ssid: Room-7, bssid:A0:B1:C2:E4:F5:A6"), listed + c.passes) << "found in the first pass";
      EXPECT_EQ(LogCount("error_code = -201"), not_found + (c.calls[0].first == -201 ? 1 : 0));
    }
    if (std::string(c.what) == "ssid known") { EXPECT_TRUE(Sim().Scans().empty()) << "no scan"; }
    if (std::string(c.what) == "ssid known") { EXPECT_EQ(associates.size(), 1u); }
    if (c.result != 2) expected_results.emplace_back(c.calls[0].first, c.message);
  }
  ASSERT_TRUE(WaitForResults(*scene.cloud, expected_results.size()));
  const auto results = WifiResults(*scene.cloud);
  ASSERT_EQ(results.size(), expected_results.size());
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].first, expected_results[i].first) << i;
    if (expected_results[i].second == "@wrong") {
      const std::string tail = "@" + std::to_string(wrong.code) + "@" + wrong.description;
      ASSERT_GE(results[i].second.size(), tail.size());
      EXPECT_EQ(results[i].second.substr(results[i].second.size() - tail.size()), tail) << results[i].second;
    } else {
      EXPECT_EQ(results[i].second, expected_results[i].second) << i;
    }
  }
 });
}

TEST_F(WifiConnectorTest, CancelDuringAScanPassStopsBeforeAnyJoin) {
 reporttest::InScene([&](Scene& scene) {
  EventReport::Instance()->Start();
  auto wifi = Chain({"", "pass-7", "e4:f5:a6", "", 0, 0});
  wifi->scan_window = 60s;  // only the cancel can end the scan
  WifiConnector* raw = wifi.get();
  Sim().SetScanHook([raw] { raw->Cancel(); });
  RecordingHook hook;
  wifi->SetStepHook(hook.Hook());
  const size_t ended = LogCount("end scan wifi, bssid = e4:f5:a6, channel = 0");
  EXPECT_EQ(wifi->SyncConnect(), 1);
  EXPECT_TRUE(hook.Calls().empty());
  EXPECT_TRUE(Sim().Associates().empty());
  EXPECT_EQ(Sim().Scans().size(), 1u) << "the pass ended, no other began";
  EXPECT_EQ(LogCount("end scan wifi, bssid = e4:f5:a6, channel = 0"), ended + 1);
  ASSERT_TRUE(WaitForResults(*scene.cloud, 1));
  EXPECT_EQ(WifiResults(*scene.cloud), (std::vector<std::pair<int, std::string>>{{-1, "cancel"}}));
 });
}

TEST_F(WifiConnectorTest, ASecondJoinPreemptsTheFirstAndJoinsAfterIt) {
 reporttest::InScene([&](Scene& scene) {
  EventReport::Instance()->Start();
  SimulatedAp a = Ap("Room-A", "a0:00:00:00:00:0a", {6, 1, 1}, "pass-a", true);
  a.dhcp_delay = 1500ms;  // the first join's result waits for an address
  Sim().AddAp(a);
  Sim().AddAp(Ap("Room-B", "b0:00:00:00:00:0b", {11, 1, 1}, "pass-b", true));
  auto first = std::make_shared<WifiConnector>(WifiInfo{"Room-A", "pass-a", "", "", 6, 0});
  auto second = std::make_shared<WifiConnector>(WifiInfo{"Room-B", "pass-b", "", "", 11, 0});
  RecordingHook first_hook;
  RecordingHook second_hook;
  first->SetStepHook(first_hook.Hook());
  second->SetStepHook(second_hook.Hook());

  const size_t forced = LogCount("end connect wifi error -1, force true");
  const size_t ends_b = LogCount("end connect ssid(Room-B)");
  std::atomic<bool> first_done{false};
  int first_result = 0;
  std::thread t1([&] {
    first_result = first->SyncConnect();
    first_done = true;
  });
  ASSERT_TRUE(testsupport::WaitFor([&] { return Sim().Associates().size() == 1; }, 20s));
  EXPECT_FALSE(first_done);
  std::thread t2([&] { second->SyncConnect(); });
  t1.join();
  EXPECT_EQ(first_result, 1) << "nothing follows the step";
  EXPECT_EQ(first_hook.Calls(), (Calls{{-1, 2}}));
  EXPECT_GE(LogCount("end connect wifi error -1, force true"), forced + 1);
  t2.join();
  ASSERT_TRUE(testsupport::WaitFor([&] { return LogCount("end connect ssid(Room-B)") == ends_b + 1; }, 20s));

  const auto associates = Sim().Associates();
  ASSERT_EQ(associates.size(), 2u);
  EXPECT_EQ(associates[0].ssid, "Room-A");
  EXPECT_EQ(associates[1].ssid, "Room-B");
  // The first join's callback ran before the director began the second.
  const auto lines = testsupport::ReadOwnLog();
  const long first_cb = FindLine(lines, "wifi connect 0");
  const long second_start = FindLine(lines, "start connect ssid(Room-B)");
  ASSERT_GE(first_cb, 0);
  ASSERT_GE(second_start, 0);
  EXPECT_LT(first_cb, second_start);
  // One result per join, the pre-empted one first.
  ASSERT_TRUE(WaitForResults(*scene.cloud, 2));
  const auto results = WifiResults(*scene.cloud);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], (std::pair<int, std::string>{-1, ""}));
 });
}

}  // namespace
