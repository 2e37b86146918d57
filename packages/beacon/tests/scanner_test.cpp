// The scanner and the collector over the simulated Wi-Fi, with panels from
// the test peer.
#include "beacon/scanner.h"

#include <gtest/gtest.h>

#include "beacon/collector/collector_director.h"
#include "beacon/collector/mgr_frame/oc2cpp_wifi_interface.h"
#include "beacon_peer/panel.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"

namespace {

using beacon::NearInfo;
using beacon::ScanRecord;

size_t CountLogged(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

NearInfo PanelInfo(const std::string& name) {
  NearInfo info;
  info.dev_name = name;
  info.passwd = "pass-" + name;
  info.ip = "192.168.49.1";
  info.ip_local = "10.0.0.20";
  info.pin_code = "123456";
  info.port = 7382;
  info.brand_type = 3;
  info.support_p2p = 1;
  return info;
}

const ScanRecord* Find(const std::vector<ScanRecord>& records, const std::string& dev_name) {
  for (const auto& r : records) {
    if (r.info.dev_name == dev_name) return &r;
  }
  return nullptr;
}

class ScannerTest : public ::testing::Test {
 protected:
  beacon_peer::SimulatedWifiScope wifi_;
};

TEST_F(ScannerTest, DecodesThe5GHzPanelsOfOneScan) {
  NearInfo v2 = PanelInfo("panel-v2");
  v2.bssid = "0a:1b:2c:3d:4e:5f";
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("Panel-V2", "AA:BB:CC:00:00:01", beacon_peer::PanelIeV2("Panel-V2", v2), 36, -41, 100));
  beacon_peer::AddPanelAp(beacon_peer::PanelAp(
      "Panel-V1", "AA:BB:CC:00:00:02", beacon_peer::PanelIeV1("Panel-V1", PanelInfo("panel-v1")), 44, -62, 102));
  beacon_peer::Bytes junk = beacon_peer::SsidElement("Other");
  const auto vendor = beacon_peer::VendorElement({0x00, 0x50, 0xF2}, 0x04, {1, 2, 3, 4, 5});
  junk.insert(junk.end(), vendor.begin(), vendor.end());
  beacon_peer::AddPanelAp(beacon_peer::PanelAp("Other", "AA:BB:CC:00:00:03", junk, 149));
  auto low_band =
      beacon_peer::PanelAp("Panel-2G", "AA:BB:CC:00:00:04", beacon_peer::PanelIeV2("Panel-2G", PanelInfo("panel-2g")));
  low_band.channel = {6, 1, 1};
  beacon_peer::AddPanelAp(low_band);

  beacon::Scanner scanner;
  ASSERT_EQ(scanner.Init(), beacon::kExecSuccess);
  std::vector<ScanRecord> records;
  ASSERT_EQ(scanner.SyncGetNearInfos(records, 6000, ""), beacon::kExecSuccess);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_GE(CountLogged("filter before count: 3"), 1u);
  EXPECT_GE(CountLogged("filter after count: 2"), 1u);
  EXPECT_EQ(Find(records, "panel-2g"), nullptr);

  // Records in scan order.
  EXPECT_EQ(records[0].info.dev_name, "panel-v2");
  const ScanRecord& r2 = records[0];
  EXPECT_EQ(r2.info.dev_type, 1);
  EXPECT_EQ(r2.info.bssid, "0A:1B:2C:3D:4E:5F");
  EXPECT_EQ(r2.bssid, "aa:bb:cc:00:00:01");
  EXPECT_EQ(r2.ssid, "Panel-V2");
  EXPECT_EQ(r2.info.ssid, "Panel-V2");  // the scan's SSID: V2 carried none
  EXPECT_EQ(r2.info.passwd, "pass-panel-v2");
  EXPECT_EQ(r2.info.support_p2p, 1);
  EXPECT_EQ(r2.info.brand_type, 3);
  EXPECT_EQ(r2.rssi, -41);
  EXPECT_EQ(r2.beacon_interval, 100);
  EXPECT_EQ(r2.channel, 36);

  const ScanRecord& r1 = records[1];
  EXPECT_EQ(r1.info.dev_name, "panel-v1");
  EXPECT_EQ(r1.info.ssid, "Panel-V1");
  EXPECT_EQ(r1.info.bssid, "aa:bb:cc:00:00:02");
  EXPECT_EQ(r1.bssid, "aa:bb:cc:00:00:02");
  EXPECT_EQ(r1.info.brand_type, 0);
  EXPECT_EQ(r1.info.support_p2p, 0);
  EXPECT_EQ(r1.info.ip, "192.168.49.1");
  EXPECT_EQ(r1.info.port, 7382);
  EXPECT_EQ(r1.rssi, -62);
  EXPECT_EQ(r1.beacon_interval, 102);
  EXPECT_EQ(r1.channel, 44);
}

TEST_F(ScannerTest, PayloadSsidWinsAndAHiddenV1PanelTakesItsSsidElement) {
  NearInfo v2 = PanelInfo("named");
  v2.ssid = "From-Payload";
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("Scanned", "AA:BB:CC:00:01:01", beacon_peer::PanelIeV2("Element", v2), 40));
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("", "AA:BB:CC:00:01:02", beacon_peer::PanelIeV1("Hidden-Panel", PanelInfo("hidden")), 48));
  beacon::Scanner scanner;
  scanner.Init();
  std::vector<ScanRecord> records;
  ASSERT_EQ(scanner.SyncGetNearInfos(records, 6000, ""), beacon::kExecSuccess);
  ASSERT_EQ(records.size(), 2u);
  ASSERT_NE(Find(records, "named"), nullptr);
  EXPECT_EQ(Find(records, "named")->info.ssid, "From-Payload");
  EXPECT_EQ(Find(records, "named")->ssid, "Scanned");
  ASSERT_NE(Find(records, "hidden"), nullptr);
  EXPECT_EQ(Find(records, "hidden")->info.ssid, "Hidden-Panel");
  EXPECT_EQ(Find(records, "hidden")->ssid, "");
}

TEST_F(ScannerTest, BeforeInitNothingIsScanned) {
  beacon::Scanner scanner;
  std::vector<ScanRecord> records(3);
  EXPECT_EQ(scanner.SyncGetNearInfos(records, 6000, ""), beacon::kUnknownError);
  EXPECT_TRUE(records.empty());
  EXPECT_GE(CountLogged("collector_director_ is nullptr, may be not init"), 1u);
  EXPECT_EQ(wifi_.sim().Scans().size(), 0u);

  beacon::CollectorDirector director;
  std::vector<beacon::CollectorDirector::ManagementFrameInfo> infos(2);
  EXPECT_EQ(director.SyncGetManagementFrameInfos(infos, 6000, ""), beacon::kUnknownError);
  EXPECT_TRUE(infos.empty());
  EXPECT_GE(CountLogged("collector is nullptr, may be not init"), 1u);
}

TEST_F(ScannerTest, NoNetworkAndASecondInitStillSucceed) {
  beacon::Scanner scanner;
  ASSERT_EQ(scanner.Init(), beacon::kExecSuccess);
  std::vector<ScanRecord> records;
  EXPECT_EQ(scanner.SyncGetNearInfos(records, 6000, ""), beacon::kExecSuccess);
  EXPECT_TRUE(records.empty());
  EXPECT_GE(CountLogged("filter before count: 0"), 1u);
  EXPECT_GE(CountLogged("filter after count: 0"), 1u);

  ASSERT_EQ(scanner.Init(), beacon::kExecSuccess);
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("Again", "AA:BB:CC:00:02:01", beacon_peer::PanelIeV1("Again", PanelInfo("again"))));
  EXPECT_EQ(scanner.SyncGetNearInfos(records, 6000, ""), beacon::kExecSuccess);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].info.dev_name, "again");
  EXPECT_EQ(wifi_.sim().Scans().size(), 2u);
}

TEST_F(ScannerTest, InterfaceNameFromTheEnvironmentDoesNotSteerTheScan) {
  testsupport::EnvGuard name("KVS_BEACON_IF_NAME", std::string("en1"));
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("Env", "AA:BB:CC:00:03:01", beacon_peer::PanelIeV2("Env", PanelInfo("env"))));
  beacon::Scanner scanner;
  ASSERT_EQ(scanner.Init(), beacon::kExecSuccess);
  EXPECT_GE(CountLogged("KVS_BEACON_IF_NAME: en1"), 1u);
  std::vector<ScanRecord> records;
  EXPECT_EQ(scanner.SyncGetNearInfos(records, 6000, ""), beacon::kExecSuccess);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].info.dev_name, "env");
}

TEST_F(ScannerTest, CollectorDropsNamelessNetworksAndParsesEmptyElements) {
  beacon_peer::AddPanelAp(beacon_peer::PanelAp("", "", beacon_peer::PanelIeV2("Ghost", PanelInfo("ghost")), 36));
  beacon_peer::AddPanelAp(beacon_peer::PanelAp("", "AA:BB:CC:00:04:01", {}, 40));
  beacon_peer::AddPanelAp(beacon_peer::PanelAp("Named", "", beacon_peer::SsidElement("Named"), 44));
  beacon::CollectorDirector director;
  ASSERT_EQ(director.Init(beacon::kDefualtNetInterfaceName), beacon::kExecSuccess);
  std::vector<beacon::CollectorDirector::ManagementFrameInfo> infos;
  ASSERT_EQ(director.SyncGetManagementFrameInfos(infos, 6000, ""), beacon::kExecSuccess);
  EXPECT_GE(CountLogged("infos size: 3"), 1u);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].bssid, "aa:bb:cc:00:04:01");
  EXPECT_EQ(infos[0].ssid, "");
  EXPECT_EQ(infos[0].ie_ssid, "");
  EXPECT_TRUE(infos[0].vendor_items.empty());
  EXPECT_EQ(infos[0].channel, 40);
  EXPECT_EQ(infos[1].ssid, "Named");
  EXPECT_EQ(infos[1].bssid, "");
  EXPECT_EQ(infos[1].ie_ssid, "Named");
}

TEST(ConvertMacAddressTest, LowerCaseTwoDigitOctets) {
  EXPECT_EQ(beacon::ConvertMacAddress({0, 0, 0, 0, 0, 0}), "00:00:00:00:00:00");
  EXPECT_EQ(beacon::ConvertMacAddress({0xA4, 0x5E, 0x60, 0x01, 0x02, 0x0C}), "a4:5e:60:01:02:0c");
  EXPECT_EQ(beacon::ConvertMacAddress({}), "");
}

}  // namespace
