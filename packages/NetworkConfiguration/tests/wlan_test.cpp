// The facade over the process-wide director and the simulated Wi-Fi.
#include "mac/wlan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "kvlog/log_fmt.h"
#include "mac/wifi_director.h"
#include "sim_fixture.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

// Collects callback results from worker threads.
template <typename T>
class Inbox {
 public:
  void Put(T value) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(value));
    cv_.notify_all();
  }
  // The first n items; fails the test when they do not come.
  std::vector<T> Take(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool got = cv_.wait_for(lock, std::chrono::seconds(20), [&] { return items_.size() >= n; });
    EXPECT_TRUE(got) << "only " << items_.size() << " of " << n;
    return items_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<T> items_;
};

struct Join {
  long long code;
  std::string message;
  std::thread::id thread;
  size_t associates_before;  // associate calls made when the callback ran
};

class WlanTest : public nc_test::SimWifiTest {
 protected:
  wlan::Wlan wlan_;
};

TEST_F(WlanTest, CallbacksRunOnTheirNamedWorkerThreads) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01", {36, 2, 1}));
  Inbox<std::thread::id> scans;
  Inbox<Join> joins;
  wlan_.ScanWlan(
      [&](std::vector<wlan::ApInfo> list) {
        KVLOGI("test", "scan callback, size = {}", list.size());
        scans.Put(std::this_thread::get_id());
      },
      36);
  ASSERT_EQ(scans.Take(1).size(), 1u);
  wlan_.Scan5GHzWlan([&](std::vector<wlan::ApInfo> list) {
    KVLOGI("test", "5ghz callback, size = {}", list.size());
    scans.Put(std::this_thread::get_id());
  });
  ASSERT_EQ(scans.Take(2).size(), 2u);
  wlan_.ConnectWlan("", "", 0, 0, [&](long long code, const std::string& message) {
    KVLOGI("test", "connect callback, code = {}", code);
    joins.Put({code, message, std::this_thread::get_id(), 0});
  });
  auto joined = joins.Take(1);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].code, 2);
  EXPECT_EQ(joined[0].message, "");

  for (auto id : scans.Take(2)) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_NE(joined[0].thread, std::this_thread::get_id());
  struct Expect {
    const char* text;
    const char* thread;
  };
  for (const Expect& e : {Expect{"scan callback, size = 1", "Wlan.ScanWlan"},
                          Expect{"5ghz callback, size = 1", "Wlan.Scan5GHzWlan"},
                          Expect{"connect callback, code = 2", "Wlan.ConnectWlan"}}) {
    auto lines = testsupport::GrepOwnLog(e.text);
    ASSERT_EQ(lines.size(), 1u) << e.text;
    EXPECT_NE(lines[0].find(std::string("-") + e.thread + "]"), std::string::npos) << lines[0];
  }
}

TEST_F(WlanTest, AnEmptyCallbackStillScans) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));
  wlan_.ScanWlan(nullptr, 6);
  wlan_.Scan5GHzWlan(nullptr);
  EXPECT_TRUE(testsupport::WaitFor([] { return testsupport::GrepOwnLog("end scan 5ghz wifi, size = 0").size() == 1; }));
  EXPECT_TRUE(testsupport::WaitFor([] { return testsupport::GrepOwnLog("end scan wifi, size = 1").size() == 2; }));
}

TEST_F(WlanTest, ADestroyedFacadeStillCallsBack) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));
  Inbox<size_t> sizes;
  {
    wlan::Wlan wlan;
    wlan.ScanWlan([&](std::vector<wlan::ApInfo> list) { sizes.Put(list.size()); }, 6);
  }
  EXPECT_EQ(sizes.Take(1), std::vector<size_t>{1});
}

TEST_F(WlanTest, TwoScansNeverOverlapAndEachGetsItsOwnList) {
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  std::atomic<int> started{0};
  sim().SetScanHook([&] {
    int now = ++inside;
    most = std::max(most.load(), now);
    // Each scan sees one network more than the one before.
    int n = ++started;
    sim().AddAp(Ap("Net" + std::to_string(n), "aa:00:00:00:00:0" + std::to_string(n), {36, 2, 1}));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    --inside;
  });
  Inbox<size_t> sizes;
  wlan_.ScanWlan([&](std::vector<wlan::ApInfo> list) { sizes.Put(list.size()); }, 36);
  wlan_.Scan5GHzWlan([&](std::vector<wlan::ApInfo> list) { sizes.Put(list.size()); });
  auto got = sizes.Take(2);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(most.load(), 1);
}

TEST_F(WlanTest, ProfileOfANamedNetworkTouchesNoWifi) {
  EXPECT_EQ(wlan_.GetWlanProfile("X"), std::make_pair(std::string("X"), std::string()));
  EXPECT_EQ(sim().CallCount(), 0);
  EXPECT_EQ(wlan_.GetWlanProfile(""), std::make_pair(std::string(), std::string()));
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));
  sim().SetAssociated("aa:00:00:00:00:01");
  EXPECT_EQ(wlan_.GetWlanProfile(""), std::make_pair(std::string("Room"), std::string()));
}

TEST_F(WlanTest, CurrentWlanInfoFollowsTheInterface) {
  auto ap = Ap("Room", "a4:5e:60:c1:0:ff", {44, 2, 1});
  ap.rssi = -47;
  sim().AddAp(ap);
  sim().SetAssociated("a4:5e:60:c1:0:ff");
  auto info = wlan_.GetCurrentWlanInfo();
  EXPECT_EQ(info.ssid, "Room");
  EXPECT_EQ(info.bssid, (std::vector<uint16_t>{0xA4, 0x5E, 0x60, 0xC1, 0x00, 0xFF}));
  EXPECT_EQ(info.rssi, -47);
  EXPECT_EQ(info.channel, 44);
  EXPECT_EQ(info.channel_flags, 0);
  EXPECT_EQ(info.password, "");

  sim().SetAssociated("");
  info = wlan_.GetCurrentWlanInfo();
  EXPECT_EQ(info.ssid, "");
  EXPECT_TRUE(info.bssid.empty());

  sim().SetAssociated("a4:5e:60:c1:0:ff");
  sim().SetPower(false);
  info = wlan_.GetCurrentWlanInfo();
  EXPECT_EQ(info.ssid, "");
  EXPECT_TRUE(info.bssid.empty());
  EXPECT_EQ(info.rssi, 0);
  EXPECT_EQ(info.channel, 0);
}

TEST_F(WlanTest, ASecondJoinStartsAfterTheFirstReported) {
  sim().AddAp(Ap("First", "aa:00:00:00:00:01"));
  sim().AddAp(Ap("Second", "aa:00:00:00:00:02"));
  Inbox<Join> joins;
  auto callback = [&](long long code, const std::string& message) {
    joins.Put({code, message, std::this_thread::get_id(), sim().Associates().size()});
  };
  wlan_.ConnectWlan("First", "", 0, 0, callback);
  wlan_.ConnectWlan("Second", "", 0, 0, callback);
  auto got = joins.Take(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].code, 0);
  EXPECT_EQ(got[1].code, 0);
  auto calls = sim().Associates();
  ASSERT_EQ(calls.size(), 2u);
  // The first join reported before the second's first associate call.
  EXPECT_EQ(got[0].associates_before, 1u);
  EXPECT_NE(calls[0].ssid, calls[1].ssid);
}

TEST_F(WlanTest, AScanDuringAJoinAndQueriesBesideBoth) {
  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.dhcp_delay = std::chrono::milliseconds(2000);
  sim().AddAp(ap);
  sim().AddAp(Ap("Other", "aa:00:00:00:00:02", {36, 2, 1}));
  Inbox<Join> joins;
  Inbox<size_t> scans;
  wlan_.ConnectWlan("Room", "", 0, 0, [&](long long code, const std::string& message) {
    joins.Put({code, message, std::this_thread::get_id(), 0});
  });
  for (int i = 0; i < 5; ++i) {
    wlan_.ScanWlan([&](std::vector<wlan::ApInfo> list) { scans.Put(list.size()); }, 0);
    wlan_.Scan5GHzWlan([&](std::vector<wlan::ApInfo> list) { scans.Put(list.size()); });
    wlan_.GetCurrentWlanInfo();
    wlan_.GetWlanProfile("");
  }
  auto joined = joins.Take(1);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].code, 0);
  EXPECT_EQ(scans.Take(10).size(), 10u);
  EXPECT_EQ(wlan_.GetCurrentWlanInfo().ssid, "Room");
}

// A join still running when the process exits. The handler registered
// before the shared director was made runs after the static objects are
// destroyed: it lets the join go on from its scan and waits for the report.
namespace at_exit {
std::atomic<bool> in_scan{false};
std::atomic<bool> go_on{false};
std::atomic<bool> reported{false};
std::atomic<long long> code{-1};

void AfterStaticObjects() {
  go_on = true;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!reported && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::fflush(nullptr);
  ::_exit(!reported ? 4 : code == 0 ? 0 : 3);
}
}  // namespace at_exit

TEST_F(WlanTest, AJoinRunningAtExitKeepsItsDirector) {
  auto result = testsupport::RunInChild({}, [] {
    // What the director uses besides itself is made first, so that it is
    // destroyed only after the handler.
    sim().AddAp(Ap("Warm", "aa:00:00:00:00:09"));
    {
      WifiDirector warm;
      std::vector<wlan::ApInfo> list;
      warm.ScanWifi(list, 6);
      wlan::WlanInfo info;
      info.ssid = "Warm";
      warm.ConnectWlan(info, nullptr);
    }
    sim().Reset();
    std::atexit(at_exit::AfterStaticObjects);

    sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));  // not in the cache: the join scans
    sim().SetScanHook([] {
      at_exit::in_scan = true;
      while (!at_exit::go_on) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    wlan::Wlan wlan;
    wlan.ConnectWlan("Room", "", 0, 0, [](long long code, const std::string&) {
      at_exit::code = code;
      at_exit::reported = true;
    });
    ASSERT_TRUE(testsupport::WaitFor([] { return at_exit::in_scan.load(); }));
    std::exit(0);
  });
  EXPECT_TRUE(result.Ok()) << "exit code " << result.exit_code << " (4: no report, 3: failed join), signal "
                           << result.signal << "\n"
                           << result.out << result.err;
}

TEST(WlanWithoutBackEnd, ScansAreEmptyQueriesEmptyJoinsFail) {
  auto result = testsupport::RunInChild(
      {{"NETWORK_CONFIGURATION_USE_APPLE80211", ""}, {"NETWORK_CONFIGURATION_USE_COREWLAN", std::nullopt}}, [] {
        platform::wifi::SimulatedWifiEnvironment().Reset();
        auto ap = nc_test::SimWifiTest::Ap("Room", "aa:00:00:00:00:01");
        platform::wifi::SimulatedWifiEnvironment().AddAp(ap);
        platform::wifi::SimulatedWifiEnvironment().SetAssociated("aa:00:00:00:00:01");
        wlan::Wlan wlan;
        Inbox<size_t> scans;
        Inbox<Join> joins;
        wlan.ScanWlan([&](std::vector<wlan::ApInfo> list) { scans.Put(list.size()); }, 0);
        wlan.Scan5GHzWlan([&](std::vector<wlan::ApInfo> list) { scans.Put(list.size()); });
        EXPECT_EQ(scans.Take(2), (std::vector<size_t>{0, 0}));
        auto join = [&](long long code, const std::string& message) { joins.Put({code, message, {}, 0}); };
        wlan.ConnectWlan("", "", 0, 0, join);
        auto first = joins.Take(1);
        wlan.ConnectWlan("Room", "", 0, 0, join);
        auto both = joins.Take(2);
        ASSERT_EQ(both.size(), 2u);
        EXPECT_EQ(both[0].code, 2);
        EXPECT_EQ(both[0].message, "");
        EXPECT_EQ(both[1].code, 1);
        EXPECT_EQ(both[1].message, "");
        EXPECT_EQ(wlan.GetWlanProfile(""), std::make_pair(std::string(), std::string()));
        auto info = wlan.GetCurrentWlanInfo();
        EXPECT_EQ(info.ssid, "");
        EXPECT_TRUE(info.bssid.empty());
        EXPECT_EQ(info.rssi, 0);
        EXPECT_EQ(platform::wifi::SimulatedWifiEnvironment().CallCount(), 0);
        EXPECT_FALSE(testsupport::GrepOwnLog("no wifi avaliable!!!").empty());
      });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

}  // namespace
