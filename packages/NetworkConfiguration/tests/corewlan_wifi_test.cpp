// The CoreWLAN back end over the simulated Wi-Fi.
#include "mac/corewlan_wifi.h"

#include <gtest/gtest.h>

#include "sim_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/param_names.h"

namespace {

using platform::wifi::Channel;

class CoreWlanWifiTest : public nc_test::SimWifiTest {
 protected:
  // Associates with what MatchCacheNetwork returns; the BSSID it used.
  std::string BssidMatchedFor(const std::string& ssid) {
    wlan::WlanInfo info;
    info.ssid = ssid;
    auto network = wifi_.MatchCacheNetwork(info);
    if (!network) return "none";
    const NSString name = ssid;
    std::optional<NSError> error;
    wifi_.ConnectNetwork(network, &name, nullptr, &error);
    auto calls = sim().Associates();
    return calls.empty() ? "no call" : calls.back().bssid;
  }

  CoreWlanWifi wifi_;
};

struct ChannelCase {
  int channel;
  std::vector<int> numbers;  // of the channels passed to the scan
};

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << "channel " << c.channel; }

class ScanWifiChannelTest : public CoreWlanWifiTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ScanWifiChannelTest, PassesTheChannelsWithThatNumber) {
  sim().AddAp(Ap("Six", "aa:00:00:00:00:06", {6, 1, 1}));
  sim().AddAp(Ap("ThirtySix", "aa:00:00:00:00:24", {36, 2, 1}));
  std::vector<wlan::ApInfo> list{wlan::ApInfo{}};
  wifi_.ScanWifi(list, GetParam().channel);
  auto scans = sim().Scans();
  ASSERT_EQ(scans.size(), 1u);
  std::vector<int> numbers;
  for (const auto& c : scans[0].arguments.channels) numbers.push_back(c.number);
  EXPECT_EQ(numbers, GetParam().numbers);
  // The Sim scans every channel for an empty set.
  const size_t expected = GetParam().numbers.empty() ? 2u : 1u;
  EXPECT_EQ(list.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Channels, ScanWifiChannelTest,
                         ::testing::Values(ChannelCase{36, {36, 36, 36}}, ChannelCase{6, {6}}, ChannelCase{7, {}},
                                           ChannelCase{0, {}}), testsupport::PrintedName());

TEST_F(CoreWlanWifiTest, Scan5GHzPassesExactlyThe20MHz5GHzChannels) {
  std::vector<wlan::ApInfo> list;
  wifi_.Scan5GHzWifi(list);
  auto scans = sim().Scans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].arguments.channels,
            (std::vector<Channel>{{36, 2, 1}, {40, 2, 1}, {44, 2, 1}, {48, 2, 1}, {149, 2, 1}}));
  EXPECT_EQ(testsupport::GrepOwnLog("end scan 5ghz wifi, size = 0").size(), 1u);
}

TEST_F(CoreWlanWifiTest, ChannelSetScanArgumentsAndRecordsCarryThePlatformData) {
  auto ap = Ap(std::string("Caf\xC3\xA9\xFF", 6), "a4:5e:60:c1:0:ff", {36, 2, 1});
  ap.rssi = -61;
  ap.beacon_interval = 102;
  ap.ie_data = {0xDD, 0x00, 0x01, 0xFF, 0x00};
  sim().AddAp(ap);
  sim().AddAp(Ap("", "", {36, 2, 1}));
  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 36);

  auto scans = sim().Scans();
  ASSERT_EQ(scans.size(), 1u);
  const auto& a = scans[0].arguments;
  EXPECT_FALSE(a.ssid_list.has_value());
  EXPECT_FALSE(a.legacy_ssid.has_value());
  EXPECT_TRUE(a.include_hidden);
  EXPECT_TRUE(a.merged);
  EXPECT_EQ(a.max_age, 0);
  EXPECT_EQ(a.max_miss_count, 0);
  EXPECT_EQ(a.max_wake_count, 100);
  EXPECT_EQ(a.max_auto_join_count, 0);
  EXPECT_FALSE(a.wait_for_wifi);
  EXPECT_FALSE(a.wait_for_bluetooth);
  EXPECT_EQ(a.priority, 0);

  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].ssid, ap.ssid);
  EXPECT_EQ(list[0].bssid, (std::vector<uint16_t>{0xA4, 0x5E, 0x60, 0xC1, 0x00, 0xFF}));
  EXPECT_EQ(list[0].rssi, -61);
  EXPECT_EQ(list[0].beacon_interval, 102);
  EXPECT_EQ(list[0].channel, 36);
  EXPECT_EQ(list[0].channel_flags, 0);
  EXPECT_EQ(list[0].ie_data, ap.ie_data);
  EXPECT_TRUE(list[1].ssid.empty());
  EXPECT_TRUE(list[1].bssid.empty());
  EXPECT_TRUE(list[1].ie_data.empty());
  EXPECT_EQ(testsupport::GrepOwnLog("search success").size(), 1u);
}

TEST_F(CoreWlanWifiTest, TwoFailedScansThenAGoodOneMakeThreeScans) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));
  sim().FailNextScans(2);
  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 6);
  EXPECT_EQ(sim().Scans().size(), 3u);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].ssid, "Room");
  EXPECT_EQ(ElapsedMs(), 400);
  int ones = 0;
  int twos = 0;
  for (const auto& line : testsupport::ReadOwnLog()) {
    if (line.find("ScanWifi") == std::string::npos) continue;
    ones += line.size() >= 3 && line.compare(line.size() - 3, 3, "] 1") == 0;
    twos += line.size() >= 3 && line.compare(line.size() - 3, 3, "] 2") == 0;
  }
  EXPECT_EQ(ones, 1);
  EXPECT_EQ(twos, 1);
}

TEST_F(CoreWlanWifiTest, FailedOrEmptyScansKeepTheLastResults) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));
  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 6);
  ASSERT_EQ(list.size(), 1u);

  sim().FailNextScans(3);
  wifi_.ScanWifi(list, 6);
  EXPECT_EQ(sim().Scans().size(), 4u);  // three tries, no fourth
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(BssidMatchedFor("Room"), "aa:00:00:00:00:01");

  wifi_.ScanWifi(list, 11);  // a set without networks
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(testsupport::GrepOwnLog("search failed").size(), 2u);
  EXPECT_EQ(BssidMatchedFor("Room"), "aa:00:00:00:00:01");
  EXPECT_EQ(testsupport::GrepOwnLog("use last scan networks").size(), 2u);
}

TEST_F(CoreWlanWifiTest, MatchCachePrefersTheLastScanOverTheSystemCache) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));
  auto remembered = Ap("Room", "bb:00:00:00:00:02");
  remembered.remembered = true;
  remembered.in_range = false;
  sim().AddAp(remembered);

  // Before any scan the system cache answers.
  EXPECT_EQ(BssidMatchedFor("Room"), "bb:00:00:00:00:02");
  EXPECT_EQ(testsupport::GrepOwnLog("use networks cache").size(), 1u);

  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 0);
  EXPECT_EQ(BssidMatchedFor("Room"), "aa:00:00:00:00:01");
  EXPECT_EQ(BssidMatchedFor("Nowhere"), "none");
  EXPECT_EQ(BssidMatchedFor(""), "none");
}

struct DirectedCase {
  int channel;
  std::vector<Channel> channels;
};

void PrintTo(const DirectedCase& c, std::ostream* os) { *os << "channel " << c.channel; }

class ScanNetworkChannelTest : public CoreWlanWifiTest, public ::testing::WithParamInterface<DirectedCase> {};

TEST_P(ScanNetworkChannelTest, PassesTheLegacySsidAndWakeCountTen) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01", {6, 1, 1}));
  wlan::WlanInfo info;
  info.ssid = "Room";
  info.channel = GetParam().channel;
  EXPECT_TRUE(wifi_.ScanNetwork(info));
  auto scans = sim().Scans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].arguments.legacy_ssid, std::optional<std::string>("Room"));
  EXPECT_FALSE(scans[0].arguments.ssid_list.has_value());
  EXPECT_EQ(scans[0].arguments.max_wake_count, 10);
  EXPECT_TRUE(scans[0].arguments.include_hidden);
  EXPECT_TRUE(scans[0].arguments.merged);
  EXPECT_EQ(scans[0].arguments.channels, GetParam().channels);
  EXPECT_EQ(testsupport::GrepOwnLog("end scan wifi(Room), ret = true").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Channels, ScanNetworkChannelTest,
                         ::testing::Values(DirectedCase{0, platform::wifi::DefaultChannels()},
                                           DirectedCase{-3, platform::wifi::DefaultChannels()},
                                           DirectedCase{6, {{6, 1, 1}}}), testsupport::PrintedName());

TEST_F(CoreWlanWifiTest, NetworkNeverSeenGivesNoneAfterTheWindowAndKeepsTheLastResults) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));
  std::vector<wlan::ApInfo> list;
  wifi_.ScanWifi(list, 6);
  const long long start = ElapsedMs();

  wlan::WlanInfo info;
  info.ssid = "Ghost";
  EXPECT_FALSE(wifi_.ScanNetwork(info));
  EXPECT_EQ(ElapsedMs() - start, 5000);
  EXPECT_EQ(sim().Scans().size(), 1u + 50u);
  EXPECT_EQ(testsupport::GrepOwnLog("end scan wifi(Ghost), ret = false").size(), 1u);
  EXPECT_EQ(BssidMatchedFor("Room"), "aa:00:00:00:00:01");

  // A directed scan that finds a network does not make it a last result.
  sim().AddAp(Ap("Other", "cc:00:00:00:00:03"));
  info.ssid = "Other";
  EXPECT_TRUE(wifi_.ScanNetwork(info));
  EXPECT_EQ(BssidMatchedFor("Other"), "none");
  info.ssid = "";
  EXPECT_FALSE(wifi_.ScanNetwork(info));
}

TEST_F(CoreWlanWifiTest, ConnectNetworkRefusesUnusableInputsWithoutAnError) {
  sim().AddAp(Ap("Room", "aa:00:00:00:00:01"));
  wlan::WlanInfo info;
  info.ssid = "Room";
  auto network = wifi_.ScanNetwork(info);
  ASSERT_TRUE(network);

  class Foreign : public NSObject {};
  const NSString empty;
  const NSString room = "Room";
  struct Case {
    base::scoped_nsobject<NSObject> network;
    const NSString* ssid;
  };
  for (const Case& c : {Case{network, &empty}, Case{network, nullptr},
                        Case{base::scoped_nsobject<NSObject>(std::make_shared<Foreign>()), &room},
                        Case{base::scoped_nsobject<NSObject>(), &room}}) {
    std::optional<NSError> error;
    EXPECT_FALSE(wifi_.ConnectNetwork(c.network, c.ssid, nullptr, &error));
    EXPECT_FALSE(error.has_value());
  }
  EXPECT_TRUE(sim().Associates().empty());
  std::optional<NSError> error;
  EXPECT_TRUE(wifi_.ConnectNetwork(network, &room, nullptr, &error));
  EXPECT_EQ(wifi_.GetSsid(), "Room");
}

TEST_F(CoreWlanWifiTest, WithoutInterfaceOrWithWifiOffEverythingIsEmpty) {
  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.remembered = true;
  sim().AddAp(ap);
  sim().SetAssociated("aa:00:00:00:00:01");
  for (bool present : {true, false}) {
    if (present) {
      sim().SetPower(false);
    } else {
      sim().SetPower(true);
      sim().SetInterfacePresent(false);
    }
    std::vector<wlan::ApInfo> list{wlan::ApInfo{}};
    wifi_.ScanWifi(list, 6);
    EXPECT_TRUE(list.empty());
    wlan::WlanInfo info;
    info.ssid = "Room";
    EXPECT_FALSE(wifi_.MatchCacheNetwork(info));
    EXPECT_EQ(wifi_.GetSsid(), "");
    auto current = wifi_.GetCurrentWlanInfo();
    EXPECT_EQ(current.ssid, "");
    EXPECT_TRUE(current.bssid.empty());
    EXPECT_EQ(current.rssi, 0);
    EXPECT_EQ(current.channel, 0);
    wifi_.DisconnectWifi();
  }
}

}  // namespace
