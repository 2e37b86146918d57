// The SDK's Wi-Fi finder over the beacon scanner, with test panels in the
// simulated Wi-Fi.
#include <gtest/gtest.h>

#include <memory>

#include "beacon/error_code.h"
#include "beacon/scanner.h"
#include "beacon_peer/panel.h"
#include "orrin/utils/discover/beacon_discover.h"

namespace {

using kvs::utils::ZentorWifiInfo;

beacon::NearInfo PanelInfo(const std::string& name) {
  beacon::NearInfo info;
  info.dev_name = name;
  info.passwd = "pass-" + name;
  info.ip = "192.168.49.1";
  info.ip_local = "10.0.0.20";
  info.pin_code = "QX7731";
  info.port = 65001;  // above the signed 16-bit range
  info.dev_type = 4;
  info.brand_type = 3;
  return info;
}

class BeaconDiscoverTest : public ::testing::Test {
 protected:
  beacon_peer::SimulatedWifiScope wifi_;
};

TEST_F(BeaconDiscoverTest, V1PanelIsCopiedFieldByField) {
  // rssi, beacon interval and channel all differ, so a swapped signal
  // number shows.
  beacon_peer::AddPanelAp(beacon_peer::PanelAp("Room 4", "AA:BB:CC:00:00:02",
                                               beacon_peer::PanelIeV1("Room 4", PanelInfo("panel-v1")), 44, -57, 102));
  kvs::utils::BeaconDiscover discover;
  std::vector<ZentorWifiInfo> infos;
  ASSERT_EQ(discover.GetZentorWifiInfos(infos, ""), beacon::kExecSuccess);
  ASSERT_EQ(infos.size(), 1u);
  const ZentorWifiInfo& i = infos[0];
  EXPECT_EQ(i.ssid, "Room 4");
  EXPECT_EQ(i.passwd, "pass-panel-v1");
  EXPECT_EQ(i.dev_name, "panel-v1");
  EXPECT_EQ(i.ip, "192.168.49.1");
  EXPECT_EQ(i.ip_local, "10.0.0.20");
  EXPECT_EQ(i.pin_code, "QX7731");
  EXPECT_EQ(i.port, 65001);
  EXPECT_EQ(i.dev_type, 4);
  EXPECT_EQ(i.bssid, "aa:bb:cc:00:00:02");
  EXPECT_EQ(i.p2p_bssid, i.bssid);
  EXPECT_EQ(i.rssi, -57);
  EXPECT_EQ(i.channel, 44);
  EXPECT_EQ(i.channel_flags, 0);
  EXPECT_FALSE(i.support_p2p);  // V1 carries no flag
  EXPECT_EQ(wifi_.sim().Scans().size(), 1u);
}

TEST_F(BeaconDiscoverTest, P2pFlagIsTrueOnlyForFlagByteOne) {
  const struct {
    uint8_t flag;
    bool p2p;
  } cases[] = {{1, true}, {2, false}, {0, false}, {0xFF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flag));
    wifi_.sim().Reset();
    beacon::NearInfo info = PanelInfo("panel-v2");
    info.bssid = "0a:1b:2c:3d:4e:5f";
    info.support_p2p = c.flag;
    beacon_peer::AddPanelAp(
        beacon_peer::PanelAp("Panel-V2", "AA:BB:CC:00:00:01", beacon_peer::PanelIeV2("Panel-V2", info)));
    kvs::utils::BeaconDiscover discover;
    std::vector<ZentorWifiInfo> infos;
    ASSERT_EQ(discover.GetZentorWifiInfos(infos, ""), beacon::kExecSuccess);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].support_p2p, c.p2p);
    EXPECT_EQ(infos[0].bssid, "0A:1B:2C:3D:4E:5F");
    EXPECT_EQ(infos[0].p2p_bssid, infos[0].bssid);
  }
}

TEST_F(BeaconDiscoverTest, NewEntriesFollowTheEarlierOnes) {
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("A", "AA:BB:CC:00:01:01", beacon_peer::PanelIeV2("A", PanelInfo("first")), 36));
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("B", "AA:BB:CC:00:01:02", beacon_peer::PanelIeV1("B", PanelInfo("second")), 40));
  kvs::utils::BeaconDiscover discover;
  std::vector<ZentorWifiInfo> infos(2);
  infos[0].dev_name = "earlier-0";
  infos[1].dev_name = "earlier-1";
  ASSERT_EQ(discover.GetZentorWifiInfos(infos, ""), 0x4000);
  ASSERT_EQ(infos.size(), 4u);
  EXPECT_EQ(infos[0].dev_name, "earlier-0");
  EXPECT_EQ(infos[1].dev_name, "earlier-1");
  EXPECT_EQ(infos[2].dev_name, "first");
  EXPECT_EQ(infos[3].dev_name, "second");

  // A second scan appends again.
  ASSERT_EQ(discover.GetZentorWifiInfos(infos, ""), 0x4000);
  ASSERT_EQ(infos.size(), 6u);
  EXPECT_EQ(infos[4].dev_name, "first");
  EXPECT_EQ(infos[5].dev_name, "second");
}

// A scanner that was never initialised fails its scan: its code comes back
// unchanged and the list keeps what it held.
TEST_F(BeaconDiscoverTest, FailingScanReturnsTheScannerCode) {
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("A", "AA:BB:CC:00:02:01", beacon_peer::PanelIeV1("A", PanelInfo("unseen"))));
  auto scanner = std::make_shared<beacon::Scanner>();
  std::vector<beacon::ScanRecord> direct;
  const int expected = scanner->SyncGetNearInfos(direct, 6000, "");
  ASSERT_NE(expected, beacon::kExecSuccess);

  kvs::utils::BeaconDiscover discover(scanner);
  std::vector<ZentorWifiInfo> infos(1);
  infos[0].dev_name = "earlier";
  EXPECT_EQ(discover.GetZentorWifiInfos(infos, ""), expected);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].dev_name, "earlier");
  EXPECT_EQ(wifi_.sim().Scans().size(), 0u);

  kvs::utils::BeaconDiscover without_scanner(nullptr);
  EXPECT_EQ(without_scanner.GetZentorWifiInfos(infos, ""), beacon::kUnknownError);
  EXPECT_EQ(infos.size(), 1u);
}

}  // namespace
