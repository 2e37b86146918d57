// The Apple80211 back end over the stand-in framework and the simulated
// Wi-Fi, on a virtual clock.
#include "mac/apple80211_wlan_wifi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "apple80211_fixture.h"
#include "mac/apple80211_wlan_wifi_impl.h"
#include "mac/corewlan_wifi.h"
#include "mac/wifi_director.h"
#include "mac/wlan_factory.h"
#include "platform/system_version.h"
#include "testsupport/log_file.h"

namespace {

using nc_test::Apple80211Test;
using platform::PlistValue;
using platform::wifi::SimulatedAp;

class Apple80211WlanWifiTest : public Apple80211Test {
 protected:
  void SetUp() override {
    Apple80211Test::SetUp();
    ASSERT_TRUE(wifi_.Init());
  }
  // The remembered network for the SSID: its BSSID and RSSI, or "none".
  std::string Match(const std::string& ssid) {
    wlan::WlanInfo info;
    info.ssid = ssid;
    auto found = wifi_.MatchCacheNetwork(info);
    if (!found) return "none";
    auto* network = dynamic_cast<AERNetwork*>(found.get());
    if (!network) return "other";
    return network->bssid().value_or("") + " " + std::to_string(network->rssiValue());
  }
  // The environment shows exactly these APs.
  void Show(const std::vector<SimulatedAp>& aps) {
    sim().Reset();
    for (const auto& ap : aps) sim().AddAp(ap);
  }

  Apple80211WlanWifi wifi_;
};

TEST_F(Apple80211WlanWifiTest, InitOpensTheClientAndLogs) {
  EXPECT_EQ(testsupport::GrepOwnLog("init finished").size(), 1u);
  EXPECT_EQ(framework().OpenHandles(), 1);
  EXPECT_EQ(wifi_.GetName(), "Apple80211Wlan");
  // A failing framework makes Init false; the error with a text is logged.
  framework().ScriptStatuses("Apple80211Open", {-3905});
  Apple80211WlanWifi failing;
  EXPECT_FALSE(failing.Init());
  EXPECT_EQ(testsupport::GrepOwnLog("init error(code = 16095, description = no networks found)").size(), 1u);
  EXPECT_EQ(framework().OpenHandles(), 1);
}

TEST(Apple80211Builder, NameAndPriorityFollowTheSystemVersion) {
  Apple80211WlanWifi::Builder builder;
  EXPECT_EQ(builder.GetName(), "Apple80211Wlan");
  const std::pair<platform::SystemVersion, int> cases[] = {
      {{12, 6, 0}, 100}, {{13, 5, 0}, 100}, {{13, 5, 1}, 75}, {{14, 0, 0}, 75}};
  for (const auto& c : cases) {
    platform::ScopedSystemVersion version(c.first);
    EXPECT_EQ(builder.GetPriority(), c.second) << c.first.major << "." << c.first.minor << "." << c.first.patch;
  }
}

TEST_F(Apple80211Test, FactoryPicksTheBoundFrameworkWhenAskedTo) {
  ::setenv("NETWORK_CONFIGURATION_USE_APPLE80211", "1", 1);
  auto chosen = WlanFactory().Create();
  ::unsetenv("NETWORK_CONFIGURATION_USE_APPLE80211");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->GetName(), "Apple80211Wlan");
  EXPECT_NE(dynamic_cast<Apple80211WlanWifi*>(chosen.get()), nullptr);
  // Before 13.5.1 it is preferred without the variable too.
  platform::ScopedSystemVersion version({13, 5, 0});
  auto preferred = WlanFactory().Create();
  ASSERT_NE(preferred, nullptr);
  EXPECT_EQ(preferred->GetName(), "Apple80211Wlan");
}

// ---- merging ----

struct MergeCase {
  const char* name;
  // One entry per scan: the APs it shows; "fail" scans fail.
  std::vector<std::vector<SimulatedAp>> scans;
  std::vector<bool> fail;
  std::string ssid;
  std::string expected;  // Match()
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public Apple80211WlanWifiTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, RemembersNetworksForFourMisses) {
  const auto& c = GetParam();
  for (size_t i = 0; i < c.scans.size(); ++i) {
    Show(c.scans[i]);
    if (i < c.fail.size() && c.fail[i]) framework().ScriptStatuses("Apple80211Scan", {-3905});
    std::vector<wlan::ApInfo> list{wlan::ApInfo{}};
    wifi_.ScanWifi(list, 0);
    const size_t shown = (i < c.fail.size() && c.fail[i]) ? 0 : c.scans[i].size();
    EXPECT_EQ(list.size(), shown) << "scan " << i;
  }
  EXPECT_EQ(Match(c.ssid), c.expected);
}

SimulatedAp A(int rssi = -50) {
  auto ap = nc_test::SimWifiTest::Ap("A", "aa:00:00:00:00:01");
  ap.rssi = rssi;
  return ap;
}
SimulatedAp B() { return nc_test::SimWifiTest::Ap("A", "aa:00:00:00:00:02"); }
SimulatedAp Other() { return nc_test::SimWifiTest::Ap("Other", "aa:00:00:00:00:09"); }

using Scans = std::vector<std::vector<SimulatedAp>>;

INSTANTIATE_TEST_SUITE_P(
    Sequences, MergeTest,
    ::testing::Values(
        MergeCase{"FourMisses", Scans{{A()}, {}, {}, {}, {Other()}}, {}, "A", "aa:00:00:00:00:01 -50"},
        MergeCase{"FiveMisses", Scans{{A()}, {}, {}, {}, {Other()}, {}}, {}, "A", "none"},
        MergeCase{"FourFailedScans", Scans{{A()}, {}, {}, {}, {}}, {false, true, true, true, true}, "A",
                  "aa:00:00:00:00:01 -50"},
        MergeCase{"FiveFailedScans", Scans{{A()}, {}, {}, {}, {}, {}}, {false, true, true, true, true, true}, "A",
                  "none"},
        MergeCase{"SeenAgainCountsAfresh", Scans{{A()}, {}, {}, {A(-40)}, {}, {}, {}, {}}, {}, "A",
                  "aa:00:00:00:00:01 -40"},
        MergeCase{"SeenAgainThenFiveMisses", Scans{{A()}, {}, {}, {A(-40)}, {}, {}, {}, {}, {}}, {}, "A", "none"},
        // Seen again, the first keeps its place before a later network of the
        // same SSID and carries the new data.
        MergeCase{"SeenAgainKeepsItsPlace", Scans{{A()}, {B()}, {}, {A(-40), B()}}, {}, "A",
                  "aa:00:00:00:00:01 -40"},
        MergeCase{"EarlierOfOneSsid", Scans{{B()}, {A(), B()}}, {}, "A", "aa:00:00:00:00:02 -50"},
        MergeCase{"EmptySsidMatchesNothing", Scans{{nc_test::SimWifiTest::Ap("", "aa:00:00:00:00:03")}}, {}, "",
                  "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Apple80211WlanWifiTest, NetworksWithoutBssidAreLeftOut) {
  sim().AddAp(Ap("NoBssid", ""));
  sim().AddAp(Ap("AlsoNone", ""));
  std::vector<wlan::ApInfo> list{wlan::ApInfo{}};
  wifi_.ScanWifi(list, 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(testsupport::GrepOwnLog("search unsuccessfully, results is empty").size(), 1u);
  EXPECT_EQ(Match("NoBssid"), "none");
}

TEST_F(Apple80211WlanWifiTest, ApInfoComesFromTheScanRecord) {
  auto plain = Ap("Plain", "a4:5e:60:c1:0:ff", {6, 1, 1});
  plain.rssi = -61;
  plain.ie_data = {0xDD, 0x00, 0x01};
  sim().AddAp(plain);
  sim().AddAp(Ap("NoFlags", "aa:00:00:00:00:02", {11, 1, 1}));
  framework().SetRecordExtras("aa:00:00:00:00:02", PlistValue::Dict(), {"CHANNEL_FLAGS"});
  sim().AddAp(Ap("TextFlags", "aa:00:00:00:00:03", {36, 2, 1}));
  framework().SetRecordExtras("aa:00:00:00:00:03",
                              PlistValue::Dict({{"CHANNEL_FLAGS", PlistValue::String("18")},
                                                {"RSSI", PlistValue::String("loud")},
                                                {"IE", PlistValue::String("not data")}}));
  sim().AddAp(Ap("OddFlags", "aa:00:00:00:00:04", {40, 2, 1}));
  framework().SetRecordExtras("aa:00:00:00:00:04", PlistValue::Dict({{"CHANNEL_FLAGS", PlistValue::Data("x")}}));
  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 0);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].ssid, "Plain");
  EXPECT_EQ(list[0].bssid, (std::vector<uint16_t>{0xa4, 0x5e, 0x60, 0xc1, 0x00, 0xff}));
  EXPECT_EQ(list[0].rssi, -61);
  EXPECT_EQ(list[0].beacon_interval, 0);
  EXPECT_EQ(list[0].channel, 6);
  EXPECT_EQ(list[0].channel_flags, 10);
  EXPECT_EQ(list[0].ie_data, (std::vector<uint8_t>{0xDD, 0x00, 0x01}));
  const std::vector<std::tuple<int, int, int>> rest = {{11 * 0, 0, -50}, {36, 18, 0}, {0, 0, -50}};
  for (size_t i = 0; i < rest.size(); ++i) {
    EXPECT_EQ(list[i + 1].channel, std::get<0>(rest[i])) << list[i + 1].ssid;
    EXPECT_EQ(list[i + 1].channel_flags, std::get<1>(rest[i])) << list[i + 1].ssid;
    EXPECT_EQ(list[i + 1].rssi, std::get<2>(rest[i])) << list[i + 1].ssid;
    EXPECT_TRUE(list[i + 1].ie_data.empty()) << list[i + 1].ssid;
  }
}

TEST_F(Apple80211WlanWifiTest, FiveGHzScanMergesIntoTheSameState) {
  sim().AddAp(Ap("Two", "aa:00:00:00:00:01", {6, 1, 1}));
  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 6);
  for (int i = 0; i < 5; ++i) wifi_.Scan5GHzWifi(list);  // misses for the 2.4 GHz network
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Match("Two"), "none");
  EXPECT_EQ(testsupport::GrepOwnLog("end scan 5ghz wifi, size = 0").size(), 5u);
}

// ---- directed scans ----

TEST_F(Apple80211WlanWifiTest, ScanNetworkRetriesUntilFiveSecondsPass) {
  wlan::WlanInfo info;
  info.ssid = "Late";
  info.channel = 6;
  info.channel_flags = 10;
  EXPECT_FALSE(wifi_.ScanNetwork(info));
  const auto scans = sim().Scans();
  EXPECT_EQ(scans.size(), 50u);
  EXPECT_GE(ElapsedMs(), 5000);
  for (size_t i = 1; i < scans.size(); ++i) EXPECT_EQ(Ms(scans[i].at) - Ms(scans[i - 1].at), 100);
  EXPECT_EQ(testsupport::GrepOwnLog("end to scan network (Late,6), ret = false").size(), 1u);
}

TEST_F(Apple80211WlanWifiTest, ScanNetworkFindsTheNetworkAtTheThirdAttempt) {
  std::atomic<int> scans{0};
  sim().AddAp(Ap("Late2", "aa:00:00:00:00:07"));  // another network with a similar name
  sim().SetScanHook([&scans] {
    if (++scans == 3) platform::wifi::SimulatedWifiEnvironment().AddAp(nc_test::SimWifiTest::Ap("Late", "aa:00:00:00:00:08"));
  });
  wlan::WlanInfo info;
  info.ssid = "Late";
  info.channel = 6;
  auto found = wifi_.ScanNetwork(info);
  ASSERT_TRUE(found);
  auto* network = dynamic_cast<AERNetwork*>(found.get());
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->bssid(), std::optional<std::string>("aa:00:00:00:00:08"));
  EXPECT_EQ(scans.load(), 3);
  EXPECT_EQ(ElapsedMs(), 200);
  EXPECT_EQ(testsupport::GrepOwnLog("end to scan network (Late,6), ret = true").size(), 1u);
}

// ---- joining ----

TEST_F(Apple80211WlanWifiTest, ConnectRefusesOtherNetworkObjects) {
  auto ap = Ap("Home", "aa:00:00:00:00:01");
  ap.remembered = true;
  sim().AddAp(ap);
  CoreWlanWifi corewlan;
  wlan::WlanInfo info;
  info.ssid = "Home";
  auto foreign = corewlan.MatchCacheNetwork(info);
  ASSERT_TRUE(foreign);
  const NSString ssid = "Home";
  std::optional<NSError> error;
  EXPECT_FALSE(wifi_.ConnectNetwork(foreign, &ssid, nullptr, &error));
  EXPECT_FALSE(wifi_.ConnectNetwork({}, &ssid, nullptr, &error));
  EXPECT_TRUE(sim().Associates().empty());
  EXPECT_FALSE(error.has_value());
  EXPECT_TRUE(testsupport::GrepOwnLog("start connect network(").empty());
}

TEST_F(Apple80211WlanWifiTest, WrongPassPhraseFailsWithTheSystemsError) {
  auto ap = Ap("Secure", "aa:00:00:00:00:01");
  ap.pass_phrase = "right";
  sim().AddAp(ap);
  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 0);
  wlan::WlanInfo info;
  info.ssid = "Secure";
  auto network = wifi_.MatchCacheNetwork(info);
  ASSERT_TRUE(network);
  const NSString ssid = "Secure";
  const NSString wrong = "wrong";
  std::optional<NSError> error;
  EXPECT_FALSE(wifi_.ConnectNetwork(network, &ssid, &wrong, &error));
  ASSERT_TRUE(error.has_value());
  const auto expected = platform::wifi::SimulatedWifi::WrongPassPhraseError();
  EXPECT_EQ(error->domain, "CWErrorDomain");
  EXPECT_EQ(error->code, expected.code + 20000);
  EXPECT_EQ(error->description, expected.description);
  EXPECT_EQ(testsupport::GrepOwnLog("connect Secure failed, error = " + expected.description).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("connect network(Secure), ret = false").size(), 1u);
  const auto calls = sim().Associates();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].password, std::optional<std::string>("wrong"));
}

TEST_F(Apple80211WlanWifiTest, SuccessJoinsAndTheCurrentNetworkCombinesBothSides) {
  EXPECT_EQ(wifi_.GetCurrentWlanInfo().bssid, (std::vector<uint16_t>{0, 0, 0, 0, 0, 0}));
  auto ap = Ap("Home", "a4:5e:60:c1:0:ff", {11, 1, 1});
  ap.rssi = -44;
  sim().AddAp(ap);
  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 11);
  wlan::WlanInfo request;
  request.ssid = "Home";
  const NSString ssid = "Home";
  std::optional<NSError> error;
  ASSERT_TRUE(wifi_.ConnectNetwork(wifi_.MatchCacheNetwork(request), &ssid, nullptr, &error));
  EXPECT_FALSE(error.has_value());
  EXPECT_EQ(wifi_.GetSsid(), "Home");
  const auto info = wifi_.GetCurrentWlanInfo();
  EXPECT_EQ(info.ssid, "Home");
  EXPECT_EQ(info.bssid, (std::vector<uint16_t>{0xa4, 0x5e, 0x60, 0xc1, 0x00, 0xff}));
  EXPECT_EQ(info.rssi, -44);
  EXPECT_EQ(info.channel, 11);
  EXPECT_EQ(info.channel_flags, 0);
  EXPECT_EQ(info.password, "");
  wifi_.DisconnectWifi();
  EXPECT_EQ(wifi_.GetSsid(), "");
  EXPECT_EQ(testsupport::GrepOwnLog("disconnectWifi").size(), 1u);
}

TEST_F(Apple80211WlanWifiTest, TheAdHocPassPhraseIsASetting) {
  EXPECT_EQ(wifi_.impl()->ibss_pass_phrase, "wqhtzvk538");
  wifi_.impl()->ibss_pass_phrase = "configured";
  const NSString name = "Ad";
  ASSERT_TRUE(wifi_.impl()->Client()->startIBSSModeWithName(&name, 6, wifi_.impl()->ibss_pass_phrase, {}));
  const auto calls = framework().SetCalls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_TRUE(calls[0].parameters.has_value());
  const auto* key = calls[0].parameters->FindString("AP_MODE_KEY");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(*key, "configured");
}

// ---- the director ----

TEST_F(Apple80211Test, DirectorJoinsThroughThisBackEnd) {
  ::setenv("NETWORK_CONFIGURATION_USE_APPLE80211", "1", 1);
  WifiDirector director;
  ::unsetenv("NETWORK_CONFIGURATION_USE_APPLE80211");
  auto ap = Ap("Open", "aa:00:00:00:00:01");
  sim().AddAp(ap);
  wlan::WlanInfo info;
  info.ssid = "Open";
  int calls = 0;
  long long code = -1;
  director.ConnectWlan(info, [&](long long c, const std::string&) {
    ++calls;
    code = c;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(director.GetCurrentSsid(), "Open");
  EXPECT_EQ(testsupport::GrepOwnLog("create Apple80211Wlan wifi").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("connect network(Open), ret = true").size(), 1u);
  EXPECT_FALSE(framework().ScanParameters().empty());
}

}  // namespace
