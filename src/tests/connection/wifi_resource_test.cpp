// Turns, quotas and holding of the Wi-Fi resource; the process-wide facade.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "connection/discover/wifi_resource_policy/wifi_resource_policy.h"
#include "connector_test_support.h"
#include "mac/wlan.h"

namespace {

using connection::GlobalWifiObj;
using connection::WifiResourceMgr;
using contest::LogCount;

TEST(WifiResourceTest, TurnPassesByPriorityAfterTheQuota) {
  WifiResourceMgr mgr;
  ASSERT_TRUE(mgr.Init({{"B", 1, 2}, {"A", 2, 1}}));
  auto a = mgr.GetResource("A");
  auto b = mgr.GetResource("B");
  ASSERT_TRUE(a && b);
  const struct {
    char who;
    bool apply;
    bool answer;
  } steps[] = {
      {'A', true, true},  {'A', false, true},                       // A's turn, quota 1
      {'B', true, true},  {'B', false, true},                       // the turn passes to B
      {'A', true, false},                                           // out of turn
      {'B', true, true},  {'B', false, true},                       // B's second grant
      {'A', true, true},                                            // the turn is back
  };
  int i = 0;
  for (const auto& s : steps) {
    auto& r = s.who == 'A' ? a : b;
    EXPECT_EQ(s.apply ? r->ApplySystemResource() : r->ReleaseSystemResource(), s.answer) << "step " << i;
    ++i;
  }
}

TEST(WifiResourceTest, RefusalsAndRegistration) {
  WifiResourceMgr mgr;
  EXPECT_FALSE(mgr.Init({{"A", 2, 1}, {"", 1, 1}})) << "a nameless policy";
  EXPECT_FALSE(mgr.ApplySystemResource("A")) << "nothing registered";
  ASSERT_TRUE(mgr.Init({{"A", 2, 3}, {"B", 1, 2}, {"Z", 3, 0}}));
  EXPECT_FALSE(mgr.Init({{"C", 9, 9}})) << "second Init";
  EXPECT_FALSE(mgr.GetResource("C")) << "the first registration stays";

  // Z (quota 0) has the first turn but is passed over; A holds the radio.
  EXPECT_FALSE(mgr.ApplySystemResource("Z"));
  EXPECT_TRUE(mgr.ApplySystemResource("A"));
  EXPECT_FALSE(mgr.ApplySystemResource("A")) << "held, even in turn";
  EXPECT_FALSE(mgr.ReleaseSystemResource("B")) << "another name";
  EXPECT_TRUE(mgr.ReleaseSystemResource("A"));
  EXPECT_FALSE(mgr.ReleaseSystemResource("A")) << "not held";

  // Cycle A(3 grants) -> B(2) -> Z(0) -> A ...: Z never gets the radio.
  int z_grants = 0;
  for (int round = 0; round < 20; ++round) {
    for (const char* name : {"Z", "A", "B"}) {
      if (mgr.ApplySystemResource(name)) {
        if (std::string(name) == "Z") ++z_grants;
        EXPECT_TRUE(mgr.ReleaseSystemResource(name));
      }
    }
  }
  EXPECT_EQ(z_grants, 0);
}

TEST(WifiResourceTest, EmptyNameFailsThenAGoodInitSucceeds) {
  WifiResourceMgr mgr;
  EXPECT_FALSE(mgr.Init({{"", 1, 1}}));
  EXPECT_TRUE(mgr.Init({{"wifi-beacon", 100, 255}}));
}

TEST(WifiResourceTest, BeaconPolicyGrantsEveryPair) {
  WifiResourceMgr mgr;
  ASSERT_TRUE(mgr.Init({{"wifi-beacon", 100, 255}}));
  auto beacon = mgr.GetResource("wifi-beacon");
  ASSERT_TRUE(beacon);
  const size_t before = LogCount("(wifi-beacon)apply wifi system resource success");
  int granted = 0;
  for (int i = 0; i < 1000; ++i) {
    if (beacon->ApplySystemResource() && beacon->ReleaseSystemResource()) ++granted;
  }
  EXPECT_EQ(granted, 1000);
  const auto lines = testsupport::GrepOwnLog("(wifi-beacon)apply wifi system resource success");
  EXPECT_EQ(lines.size(), before + 1000);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("ApplySystemResource"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("[T]"), std::string::npos) << "trace level: " << lines.back();
}

TEST(WifiResourceTest, FirstCallsFromTwoThreadsShareOneFacade) {
  std::atomic<bool> go{false};
  wlan::Wlan* seen[2] = {nullptr, nullptr};
  std::thread threads[2];
  for (int i = 0; i < 2; ++i) {
    threads[i] = std::thread([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = &GlobalWifiObj();
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], &GlobalWifiObj());
}

}  // namespace
