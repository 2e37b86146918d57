// The beacon discover way over test panels in the simulated Wi-Fi, with the
// radio from the Wi-Fi resource manager and its wait units counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "beacon_peer/panel.h"
#include "connection/discover/beacon_discover/beacon_discover.h"
#include "connection/discover/wifi_resource_policy/wifi_resource_policy.h"
#include "discover_test_support.h"
#include "orrin/utils/discover/beacon_discover.h"
#include "testsupport/log_file.h"
#include "utils/app_utils.h"

namespace {

using connection::BeaconDiscover;
using connection::DeviceInfo;
using distest::LogCount;
using distest::RecordingListener;
using distest::Report;

beacon::NearInfo PanelInfo(const std::string& name, const std::string& bssid) {
  beacon::NearInfo info;
  info.dev_name = name;
  info.bssid = bssid;
  info.passwd = "pass-" + name;
  info.ip = "192.168.49.1";
  info.ip_local = "10.0.0.20";
  info.pin_code = "QX" + name;
  info.port = 7382;
  info.dev_type = 4;
  return info;
}

// A V2 panel on channel 44 whose access point has its own BSSID.
platform::wifi::SimulatedAp Panel(const std::string& ssid, const beacon::NearInfo& info, int rssi = -57,
                                  const std::string& ap_bssid = "AA:BB:CC:00:00:01") {
  return beacon_peer::PanelAp(ssid, ap_bssid, beacon_peer::PanelIeV2(ssid, info), 44, rssi);
}

std::vector<std::string> Names(const Report& r) {
  std::vector<std::string> names;
  for (const auto& d : r.devices) names.push_back(d.dev_name);
  return names;
}

class BeaconWayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mgr_.Init({{"wifi-beacon", 100, 255}}));
    resource_ = mgr_.GetResource("wifi-beacon");
  }

  // A way whose wait units last 1 ms and are counted; on_unit runs in each.
  std::unique_ptr<BeaconDiscover> Way(std::function<void()> on_unit = nullptr,
                                      std::chrono::milliseconds unit = std::chrono::milliseconds(1)) {
    auto way = std::make_unique<BeaconDiscover>();
    way->SetWifiResource(resource_);
    way->SetDiscoverListener(listener_);
    way->SetWaitUnit([this, on_unit, unit] {
      ++units_;
      if (on_unit) on_unit();
      std::this_thread::sleep_for(unit);
    });
    return way;
  }

  beacon_peer::SimulatedWifiScope wifi_;
  connection::WifiResourceMgr mgr_;
  std::shared_ptr<connection::WifiResource> resource_;
  std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
  std::atomic<int> units_{0};
};

TEST_F(BeaconWayTest, ReportsAPanelWithItsRecordOnItsThread) {
  beacon_peer::AddPanelAp(Panel("Panel-V2", PanelInfo("panel-a", "0a:1b:2c:3d:4e:5f"), -61));
  auto way = Way();
  ASSERT_EQ(way->Start(), 0);
  ASSERT_TRUE(listener_->WaitForCount(1));
  way->Stop();

  const Report first = listener_->Reports().front();
  EXPECT_EQ(first.thread, "BeaconDiscover");
  ASSERT_EQ(first.devices.size(), 1u);
  const DeviceInfo& d = first.devices[0];
  EXPECT_EQ(d.wifi_info.ssid, "Panel-V2");
  EXPECT_EQ(d.wifi_info.password, "pass-panel-a");
  EXPECT_EQ(d.wifi_info.bssid, "0A:1B:2C:3D:4E:5F");
  EXPECT_EQ(d.wifi_info.channel, 44);
  EXPECT_EQ(d.wifi_info.channel_flags, 0);  // the Wi-Fi stand-in reports none
  ASSERT_EQ(d.ip_infos.size(), 2u);
  EXPECT_EQ(d.ip_infos[0].ip, "192.168.49.1");
  EXPECT_EQ(d.ip_infos[0].port, 7382);
  EXPECT_EQ(d.ip_infos[1].ip, "10.0.0.20");
  EXPECT_EQ(d.ip_infos[1].port, 7382);
  EXPECT_EQ(d.pin_code, "QXpanel-a");
  EXPECT_EQ(d.dev_name, "panel-a");
  EXPECT_EQ(d.discover_way, 2u);
  EXPECT_EQ(d.rssi, (std::map<connection::DiscoverWay, int32_t>{{connection::kWifiBeacon, -61}}));
  EXPECT_FALSE(d.p2p_info.enable);
  EXPECT_EQ(listener_->Notices(), 0);
}

TEST_F(BeaconWayTest, IncompleteRecordsAreSkippedAndTheLaterOfOneBssidKept) {
  beacon::NearInfo no_password = PanelInfo("no-password", "02:00:00:00:00:01");
  no_password.passwd = "";
  beacon::NearInfo type3 = PanelInfo("type-3", "02:00:00:00:00:02");
  type3.dev_type = 3;
  beacon::NearInfo no_ssid = PanelInfo("no-ssid", "02:00:00:00:00:03");
  beacon::NearInfo no_bssid = PanelInfo("no-bssid", "");
  const struct {
    const char* what;
    platform::wifi::SimulatedAp ap;
    const char* dev_name;
  } skipped[] = {
      {"empty password", Panel("Room-1", no_password, -50, "AA:00:00:00:00:01"), "no-password"},
      // V2 elements carry no device type: a V1 panel.
      {"device type 3",
       beacon_peer::PanelAp("Room-2", "AA:00:00:00:00:02", beacon_peer::PanelIeV1("Room-2", type3), 44), "type-3"},
      {"empty SSID", Panel("", no_ssid, -50, "AA:00:00:00:00:03"), "no-ssid"},
      {"empty BSSID", Panel("Room-4", no_bssid, -50, ""), "no-bssid"},
  };
  for (const auto& c : skipped) beacon_peer::AddPanelAp(c.ap);
  beacon_peer::AddPanelAp(Panel("Room-5", PanelInfo("earlier", "02:00:00:00:00:05"), -50, "AA:00:00:00:00:05"));
  beacon_peer::AddPanelAp(Panel("Room-6", PanelInfo("later", "02:00:00:00:00:05"), -50, "AA:00:00:00:00:06"));

  // The finder itself hands every record over: the skips are the way's.
  {
    kvs::utils::BeaconDiscover finder;
    std::vector<kvs::utils::ZentorWifiInfo> raw;
    finder.GetZentorWifiInfos(raw, "");
    std::vector<std::string> names;
    for (const auto& r : raw) names.push_back(r.dev_name);
    for (const auto& c : skipped) {
      EXPECT_NE(std::find(names.begin(), names.end(), c.dev_name), names.end()) << c.what;
    }
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "earlier");
    EXPECT_EQ(names.back(), "later");
  }

  auto way = Way();
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(1));
  way->Stop();
  EXPECT_EQ(Names(listener_->Reports().front()), std::vector<std::string>{"later"});
}

// Scan 1 and 2 see nothing, scan 3 alone sees the panel. It is listed after
// scans 3 to 7 and gone after scan 8; the waits are 10 units while nothing is
// known, else 100.
TEST_F(BeaconWayTest, PanelAgesOutAfterFiveScansAndThePaceFollowsTheTable) {
  std::vector<int> units_at;
  std::mutex mutex;
  listener_->OnReport([&](size_t index, const std::vector<DeviceInfo>&) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      units_at.push_back(units_);
    }
    if (index == 1) beacon_peer::AddPanelAp(Panel("Panel-V2", PanelInfo("panel-a", "0a:1b:2c:3d:4e:5f")));
    if (index == 2) wifi_.sim().Reset();
  });
  auto way = Way();
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(9));
  way->Stop();

  const auto reports = listener_->Reports();
  const std::vector<std::vector<std::string>> listed = {{},          {},          {"panel-a"}, {"panel-a"}, {"panel-a"},
                                                        {"panel-a"}, {"panel-a"}, {},          {}};
  for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(Names(reports[i]), listed[i]) << "after scan " << i + 1;
  std::lock_guard<std::mutex> lock(mutex);
  const std::vector<int> waits = {10, 10, 100, 100, 100, 100, 100, 10};
  EXPECT_EQ(units_at[0], 0) << "the first scan does not wait";
  for (size_t i = 0; i < waits.size(); ++i) {
    EXPECT_EQ(units_at[i + 1] - units_at[i], waits[i]) << "wait after scan " << i + 1;
  }
}

TEST_F(BeaconWayTest, ForceRefreshEndsALongWaitWithinOneUnit) {
  beacon_peer::AddPanelAp(Panel("Panel-V2", PanelInfo("panel-a", "0a:1b:2c:3d:4e:5f")));
  auto way = Way(nullptr, std::chrono::milliseconds(10));
  int units_at_report = -1;
  listener_->OnReport([&](size_t index, const std::vector<DeviceInfo>&) {
    if (index <= 1) units_at_report = units_;
  });
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(1));
  // The way is known now: a wait of 100 units follows the scan.
  way->ForceRefresh();
  const int units_after_force = units_;
  ASSERT_TRUE(listener_->WaitForCount(2));
  way->Stop();
  EXPECT_LE(units_at_report, units_after_force + 1);
}

// "other" holds the radio when the way starts and gives it back inside the
// way's third retry unit; during the wait after the scan it can take the
// radio again, so the way released it.
TEST_F(BeaconWayTest, RetriesEveryUnitWhileTheRadioIsHeldAndReleasesAfterEachScan) {
  connection::WifiResourceMgr mgr;
  ASSERT_TRUE(mgr.Init({{"other", 200, 1}, {"wifi-beacon", 100, 1}}));
  auto other = mgr.GetResource("other");
  resource_ = mgr.GetResource("wifi-beacon");
  ASSERT_TRUE(other->ApplySystemResource());
  beacon_peer::AddPanelAp(Panel("Panel-V2", PanelInfo("panel-a", "0a:1b:2c:3d:4e:5f")));

  size_t scans_while_held = 99;
  int units_before_grant = -1;
  int other_grants = 0;
  auto way = Way([&] {
    if (listener_->Count() == 0) {
      if (units_ == 3) {
        scans_while_held = wifi_.sim().Scans().size();
        units_before_grant = units_;
        ASSERT_TRUE(other->ReleaseSystemResource());
      }
      return;
    }
    if (other->ApplySystemResource()) {
      ++other_grants;
      other->ReleaseSystemResource();
    }
  });
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(3));
  way->Stop();
  EXPECT_EQ(scans_while_held, 0u);
  EXPECT_EQ(units_before_grant, 3);
  EXPECT_GE(other_grants, 2) << "the radio was free during the waits";
  EXPECT_EQ(Names(listener_->Reports().front()), std::vector<std::string>{"panel-a"});
}

TEST_F(BeaconWayTest, StopSendsNoEmptyListAndARestartBeginsEmpty) {
  beacon_peer::AddPanelAp(Panel("Panel-V2", PanelInfo("panel-a", "0a:1b:2c:3d:4e:5f")));
  auto way = Way();
  const size_t stops = LogCount("Stop BeaconSearchService");
  const size_t pauses = LogCount("pause get beacon");
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(1));
  const size_t resumes = LogCount("resume get beacon");
  way->Pause();
  way->Resume();
  EXPECT_EQ(LogCount("pause get beacon"), pauses + 1);
  EXPECT_EQ(LogCount("resume get beacon"), resumes + 1);
  ASSERT_EQ(way->Stop(), 0);
  const auto reports = listener_->Reports();
  EXPECT_EQ(Names(reports.back()), std::vector<std::string>{"panel-a"});
  EXPECT_EQ(LogCount("Stop BeaconSearchService"), stops + 1);

  wifi_.sim().Reset();
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(reports.size() + 1));
  way->Stop();
  EXPECT_TRUE(listener_->Reports()[reports.size()].devices.empty()) << "the table was kept over Stop";

  const size_t count = listener_->Count();
  way.reset();
  EXPECT_EQ(listener_->Count(), count);
  const auto lines = testsupport::ReadOwnLog();
  std::vector<std::string> destructor;
  for (const auto& line : lines) {
    if (line.find("~BeaconDiscover") == std::string::npos) continue;
    if (line.find("discover start deconsturct") != std::string::npos) destructor.push_back("start");
    if (line.find("discover end deconsturct") != std::string::npos) destructor.push_back("end");
  }
  EXPECT_EQ(destructor, (std::vector<std::string>{"start", "end"}));
}

TEST_F(BeaconWayTest, StartWithoutWifiResourceStartsNothing) {
  beacon_peer::AddPanelAp(Panel("Panel-V2", PanelInfo("panel-a", "0a:1b:2c:3d:4e:5f")));
  auto way = std::make_unique<BeaconDiscover>();
  way->SetDiscoverListener(listener_);
  const size_t errors = LogCount("wifi_resource null");
  EXPECT_EQ(way->Start(), 0);
  EXPECT_EQ(LogCount("wifi_resource null"), errors + 1);
  EXPECT_EQ(way->Stop(), 0);
  EXPECT_EQ(listener_->Count(), 0u);
  EXPECT_EQ(wifi_.sim().Scans().size(), 0u);
}

TEST_F(BeaconWayTest, PeerToPeerNeedsThePlatformTheSwitchAndThePanel) {
  const struct {
    const char* what;
    bool platform;
    bool enable;
    uint8_t panel;
    const char* hotspot_ip;
    bool p2p;
    const char* p2p_ip;
  } cases[] = {
      {"platform says no", false, true, 1, "192.168.49.1", false, ""},
      {"switched off", true, false, 1, "192.168.49.1", false, ""},
      {"panel without it", true, true, 0, "192.168.49.1", false, ""},
      {"hotspot address", true, true, 1, "192.168.49.1", true, "192.168.49.1"},
      {"no hotspot address", true, true, 1, "", true, "192.168.153.254"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    wifi_.sim().Reset();
    beacon::NearInfo info = PanelInfo("panel-p", "0a:1b:2c:3d:4e:60");
    info.support_p2p = c.panel;
    info.ip = c.hotspot_ip;
    info.port = 7390;
    beacon_peer::AddPanelAp(Panel("Panel-P", info, -48));
    utils::ScopedSupportP2p platform(c.platform);
    listener_ = std::make_shared<RecordingListener>();
    auto way = Way();
    way->SetEnableP2p(c.enable);
    way->Start();
    ASSERT_TRUE(listener_->WaitForCount(1));
    way->Stop();
    const auto first = listener_->Reports().front();
    ASSERT_EQ(first.devices.size(), 1u);
    const DeviceInfo& d = first.devices[0];
    EXPECT_EQ(d.p2p_info.enable, c.p2p);
    if (!c.p2p) {
      EXPECT_EQ(d.discover_way, 2u);
      EXPECT_EQ(d.rssi.count(connection::kP2p), 0u);
      continue;
    }
    EXPECT_EQ(d.discover_way, 18u);
    EXPECT_EQ(d.rssi.at(connection::kP2p), -48);
    EXPECT_EQ(d.rssi.at(connection::kWifiBeacon), -48);
    EXPECT_EQ(d.p2p_info.bssid, "0A:1B:2C:3D:4E:60");
    EXPECT_EQ(d.p2p_info.ip, c.p2p_ip);
    EXPECT_EQ(d.p2p_info.port, 7390);
  }
  EXPECT_FALSE(utils::IsSupportP2p()) << "the platform's answer is back";
}

}  // namespace
