// The BLE discover way: test panels advertise on the simulated radio, the
// discovery agent decodes them, and a manual clock decides the quiet period,
// the RSSI throttle and the scan restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ble_peer/ble_panel.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "connection/discover/ble_discover/ble_discover.h"
#include "connection/discover/ble_discover/ble_discover_impl.h"
#include "discover_test_support.h"
#include "platform/bluetooth/ble_radio.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "testsupport/wait.h"
#include "utils/app_utils.h"

namespace {
namespace ble_way {

using connection::BleDiscover;
using connection::DeviceInfo;
using connection::DiscoverWay;
using distest::Event;
using distest::LogMark;
using distest::ManualClock;
using distest::RecordingListener;
using platform::ble::SimulatedAir;
using testsupport::WaitFor;
using Bssid = std::array<uint8_t, 3>;
using RssiMap = std::map<DiscoverWay, int32_t>;

constexpr char kBleWayFile[] = "ble_discover.cpp";
constexpr auto kQuiet = std::chrono::milliseconds(5000);

ble::KvDiscoveryInfo Panel(uint8_t last, const std::string& code, const std::string& password) {
  ble::KvDiscoveryInfo info;
  info.bssid = {0x0A, 0x1B, last};
  info.code = code;
  info.password = password;
  info.connect_ip = "10.0.0.5";
  info.ip_net_type = ble::kIntranet;
  info.vexa_port = 7383;
  info.support_p2p = ble::kNotSupport;
  return info;
}

// The record as the agent decodes it from the air.
ble::KvDiscoveryInfo OverTheAir(const ble::KvDiscoveryInfo& info) {
  return ble::KvDiscoveryPacket::Deserialize(ble::KvDiscoveryPacket(info).Serialize()).GetInfo();
}

const DeviceInfo* Find(const std::vector<DeviceInfo>& devices, const std::string& bssid) {
  for (const auto& d : devices) {
    if (d.wifi_info.bssid == bssid) return &d;
  }
  return nullptr;
}

std::vector<std::string> Bssids(const std::vector<DeviceInfo>& devices) {
  std::vector<std::string> out;
  for (const auto& d : devices) out.push_back(d.wifi_info.bssid);
  return out;
}

std::vector<Event> Lists(const std::vector<Event>& events) {
  std::vector<Event> out;
  for (const auto& e : events) {
    if (e.kind == "devices") out.push_back(e);
  }
  return out;
}

class BleWayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatedAir::Reset();
    SimulatedAir::SetRepeatInterval(std::chrono::milliseconds(20));
    platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
    timings_.tick = std::chrono::milliseconds(5);
    timings_.publication_delay = std::chrono::seconds(600);
  }
  void TearDown() override {
    way_.reset();
    panels_.clear();
    SimulatedAir::Reset();
    platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  }

  BleDiscover& MakeWay(bool enable_p2p = false) {
    way_ = std::make_unique<BleDiscover>(timings_, clock_.Fn());
    way_->SetEnableP2p(enable_p2p);
    EXPECT_EQ(way_->Init(), 0);
    way_->SetDiscoverListener(listener_);
    return *way_;
  }
  BleDiscover& StartedWay(bool enable_p2p = false) {
    MakeWay(enable_p2p);
    EXPECT_EQ(way_->Start(), 0);
    EXPECT_TRUE(listener_->WaitForKind("start"));
    return *way_;
  }
  ble_peer::BlePanel& AddPanel(const ble::KvDiscoveryInfo& info, int rssi) {
    panels_.push_back(std::make_unique<ble_peer::BlePanel>(info, rssi));
    panels_.back()->Start();
    return *panels_.back();
  }
  BleDiscover::BleDiscoverImpl& Impl() { return *way_->impl(); }

  // Publishes the current list through a loss of a receiver nobody knows,
  // after adding a marker record, so the publication is told from others.
  std::vector<DeviceInfo> Published(uint8_t marker) {
    ble::KvDiscoveryInfo m = Panel(marker, "MARK", "");
    m.bssid = {0xEE, 0xEE, marker};
    const std::string text = ble::Bssd3ToString(m.bssid);
    Impl().OnDiscovered(m);
    Impl().OnLost({0x09, 0x09, 0x09});
    std::vector<DeviceInfo> out;
    EXPECT_TRUE(listener_->WaitForEvents([&](const std::vector<Event>& events) {
      for (const auto& e : events) {
        if (e.kind == "devices" && Find(e.devices, text)) {
          out = e.devices;
          return true;
        }
      }
      return false;
    }));
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const DeviceInfo& d) { return d.wifi_info.bssid.rfind("EE:EE:", 0) == 0; }),
              out.end());
    return out;
  }
  // Waits for a published list that satisfies done.
  // Only events from index `from` on count.
  bool WaitForList(const std::function<bool(const std::vector<DeviceInfo>&)>& done, size_t from = 0) {
    return listener_->WaitForEvents([&](const std::vector<Event>& events) {
      for (size_t i = from; i < events.size(); ++i) {
        if (events[i].kind == "devices" && done(events[i].devices)) return true;
      }
      return false;
    });
  }
  // Waits until the handler of a report has run on the loop.
  void WaitHandled(const std::string& message, size_t count = 1) { ASSERT_TRUE(log_.WaitCount(message, count)); }

  connection::BleDiscoverTimings timings_;
  ManualClock clock_;
  LogMark log_{kBleWayFile};
  std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
  std::vector<std::unique_ptr<ble_peer::BlePanel>> panels_;
  std::unique_ptr<BleDiscover> way_;
};

TEST_F(BleWayTest, StartRunsInitStartAndTheScanOnItsLoop) {
  MakeWay();
  EXPECT_EQ(static_cast<uint32_t>(way_->way), 4u);
  EXPECT_EQ(way_->Start(), 0);
  ASSERT_TRUE(listener_->WaitForKind("start"));
  WaitHandled("CallSdkStart");
  const long init = log_.Position("Init"), start = log_.Position("Start"), scan = log_.Position("CallSdkStart");
  EXPECT_GE(init, 0);
  EXPECT_LT(init, start);
  EXPECT_LT(start, scan);
  EXPECT_NE(listener_->Events().front().thread_id, std::this_thread::get_id());
  EXPECT_EQ(distest::ThreadsNamed("BleDiscover"), 1);
  EXPECT_EQ(Impl().state(), 2);
}

TEST_F(BleWayTest, NothingIsPublishedInTheQuietPeriodAfterEachStart) {
  AddPanel(Panel(0x2C, "AB3CDE", "pw"), -60);
  StartedWay();
  WaitHandled("ble on rssi updated(0A:1B:2C, -60)");
  Impl().Flush();
  clock_.Advance(kQuiet - std::chrono::milliseconds(1));
  Impl().OnLost({0x09, 0x09, 0x09});
  Impl().Flush();
  EXPECT_EQ(log_.Count("ble device on loss (09:09:09)"), 1u);
  EXPECT_EQ(Lists(listener_->Events()).size(), 0u);

  // After it, the first RSSI report publishes everything heard so far.
  clock_.Advance(std::chrono::milliseconds(1));
  panels_.front()->Update(Panel(0x2C, "AB3CDE", "pw"), -40);
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) { return d.size() == 1; }));
  auto lists = Lists(listener_->Events());
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].devices[0].rssi, (RssiMap{{connection::kBle, -40}}));

  // Stop publishes the empty list; the next start has a quiet period of its own.
  const size_t before = lists.size();
  way_->Stop();
  ASSERT_TRUE(listener_->WaitForKind("stop"));
  lists = Lists(listener_->Events());
  ASSERT_EQ(lists.size(), before + 1);
  EXPECT_TRUE(lists.back().devices.empty());
  way_->Start();
  ASSERT_TRUE(listener_->WaitForKind("start", 2));
  WaitHandled("ble on rssi updated(0A:1B:2C, -40)", 2);
  Impl().OnLost({0x09, 0x09, 0x09});
  Impl().Flush();
  EXPECT_EQ(log_.Count("ble device on loss (09:09:09)"), 2u);
  EXPECT_EQ(Lists(listener_->Events()).size(), before + 1);
  clock_.Advance(kQuiet);
  EXPECT_EQ(Bssids(Published(1)), (std::vector<std::string>{"0A:1B:2C"}));
}

TEST_F(BleWayTest, PublicationTimerPublishesAfterTheQuietPeriod) {
  timings_.publication_delay = std::chrono::milliseconds(3000);
  AddPanel(Panel(0x2C, "AB3CDE", "pw"), -60);
  MakeWay();
  const auto called = std::chrono::steady_clock::now();
  way_->Start();
  WaitHandled("ble on rssi updated(0A:1B:2C, -60)");
  Impl().Flush();
  clock_.Advance(kQuiet);
  ASSERT_TRUE(listener_->WaitForKind("devices"));
  const auto events = listener_->Events();
  const auto lists = Lists(events);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_GE(lists[0].when, called + timings_.publication_delay);
  EXPECT_EQ(Bssids(lists[0].devices), (std::vector<std::string>{"0A:1B:2C"}));
  EXPECT_EQ(lists[0].devices[0].rssi, (RssiMap{{connection::kBle, -60}}));
}

TEST_F(BleWayTest, StartTwiceStartsOnceAndReArmsTheTimer) {
  timings_.publication_delay = std::chrono::milliseconds(1000);
  MakeWay();
  const auto first = std::chrono::steady_clock::now();
  way_->Start();
  ASSERT_TRUE(listener_->WaitForKind("start"));
  clock_.Advance(kQuiet);
  ASSERT_TRUE(WaitFor([&] { return std::chrono::steady_clock::now() >= first + std::chrono::milliseconds(500); }));
  const auto second = std::chrono::steady_clock::now();
  way_->Start();
  ASSERT_TRUE(listener_->WaitForKind("devices"));
  // The first timer was cancelled: the list comes with the second one.
  EXPECT_GE(Lists(listener_->Events()).front().when, second + timings_.publication_delay);
  way_->Stop();
  ASSERT_TRUE(listener_->WaitForKind("stop"));
  EXPECT_EQ(listener_->Kinds(), (std::vector<std::string>{"start", "devices", "devices", "stop"}));
  EXPECT_EQ(log_.Count("Start"), 1u);
}

// A receiver heard only in the quiet period, with the start timer's
// publication lost (it may fall inside that period; here it never comes):
// the moving signal of a radio publishes it at its first change afterwards.
TEST_F(BleWayTest, AReceiverHeardInTheQuietPeriodGoesOutWithItsMovingSignal) {
  auto& panel = AddPanel(Panel(0x3B, "AB3CDE", "pw"), -60);
  StartedWay();
  WaitHandled("ble on rssi updated(0A:1B:3B, -60)");
  Impl().Flush();
  clock_.Advance(kQuiet);
  EXPECT_TRUE(Lists(listener_->Events()).empty());
  panel.SetLiveSignal(std::chrono::milliseconds(20));
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) { return Find(d, "0A:1B:3B") != nullptr; }));
  const auto lists = Lists(listener_->Events());
  const DeviceInfo* d = Find(lists.front().devices, "0A:1B:3B");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->pin_code, "AB3CDE");
  EXPECT_TRUE(d->rssi.at(connection::kBle) == -60 || d->rssi.at(connection::kBle) == -61);
}

struct MappingCase {
  const char* name;
  ble::KvDiscoveryInfo info;
  int rssi;
  std::string hotspot_ip, intranet_ip;
  uint16_t port;
  int32_t channel;
};

TEST_F(BleWayTest, PanelRecordsBecomeDeviceRecords) {
  auto with = [](ble::KvDiscoveryInfo info, auto change) {
    change(info);
    return info;
  };
  const MappingCase cases[] = {
      {"intranet with channel 6",
       with(Panel(0x2C, "AB3CDE", "Pw7xQ2a"),
            [](auto& i) {
              i.ap_enable = true;
              i.ap_channel = 6;
            }),
       -61, "", "10.0.0.5", 7383, 6},
      {"hotspot with channel 254",
       with(Panel(0x2D, "XK3PQ7", "Pw7xQ2b"),
            [](auto& i) {
              i.ip_net_type = ble::kHotspot;
              i.connect_ip = "192.168.43.1";
              i.vexa_port = 7385;
              i.ap_enable = true;
              i.ap_channel = 254;
            }),
       -70, "192.168.43.1", "", 7385, 0},
      {"access point off", with(Panel(0x2E, "D4MNV2", "Pw7xQ2c"), [](auto& i) { i.ap_channel = 11; }), -55, "",
       "10.0.0.5", 7383, 0},
  };
  StartedWay();
  clock_.Advance(kQuiet);
  for (const auto& c : cases) AddPanel(c.info, c.rssi);
  AddPanel(Panel(0x2F, "", "Pw7xQ2d"), -50);  // no code: no record
  ASSERT_TRUE(WaitForList([&](const std::vector<DeviceInfo>& devices) {
    for (const auto& c : cases) {
      const DeviceInfo* d = Find(devices, ble::Bssd3ToString(c.info.bssid));
      if (d == nullptr || d->rssi.empty()) return false;
    }
    return true;
  }));
  WaitHandled("ble on rssi updated(0A:1B:2F, -50)");
  // A record with an all-zero BSSID is dropped by the way itself.
  ble::KvDiscoveryInfo zero = Panel(0, "W8ZK4R", "Pw7xQ2e");
  zero.bssid = {0, 0, 0};
  Impl().OnDiscovered(zero);
  Impl().OnRssiUpdated({0, 0, 0}, -50);
  const std::vector<DeviceInfo> devices = Published(1);
  EXPECT_EQ(devices.size(), 3u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DeviceInfo* d = Find(devices, ble::Bssd3ToString(c.info.bssid));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->wifi_info.password, c.info.password);
    EXPECT_EQ(d->wifi_info.channel, c.channel);
    EXPECT_TRUE(d->wifi_info.ssid.empty());
    EXPECT_EQ(d->pin_code, OverTheAir(c.info).code);
    EXPECT_FALSE(d->pin_code.empty());
    EXPECT_EQ(d->discover_way, 4u);
    EXPECT_EQ(d->rssi, (RssiMap{{connection::kBle, c.rssi}}));
    ASSERT_EQ(d->ip_infos.size(), 2u);
    EXPECT_EQ(d->ip_infos[0].ip, c.hotspot_ip);
    EXPECT_EQ(d->ip_infos[0].port, c.hotspot_ip.empty() ? 0 : c.port);
    EXPECT_EQ(d->ip_infos[1].ip, c.intranet_ip);
    EXPECT_EQ(d->ip_infos[1].port, c.intranet_ip.empty() ? 0 : c.port);
    EXPECT_FALSE(d->p2p_info.enable);
    EXPECT_TRUE(d->dev_name.empty());
  }
  EXPECT_EQ(Find(devices, "00:00:00"), nullptr);
  EXPECT_EQ(Find(devices, "0A:1B:2F"), nullptr);
  // Every record is logged, its code and password masked.
  EXPECT_GE(log_.Containing("ble device on discovered (bssid:0A:1B:2C, code:***, password:***"), 1u);
  std::vector<std::string> secrets{"Pw7xQ2"};
  for (const auto& c : cases) secrets.push_back(OverTheAir(c.info).code);
  for (const auto& secret : secrets) EXPECT_EQ(log_.Containing(secret), 0u) << secret;
}

TEST_F(BleWayTest, ANewRecordOfOneBssidReplacesItInPlace) {
  StartedWay();
  clock_.Advance(kQuiet);
  auto& a = AddPanel(Panel(0x2C, "AB3CDE", "first"), -60);
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) { return d.size() == 1; }));
  AddPanel(Panel(0x2D, "XK3PQ7", "other"), -65);
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) { return d.size() == 2 && !d[1].rssi.empty(); }));

  a.Update(Panel(0x2C, "AB3CDE", "second"), -60);
  ASSERT_TRUE(WaitFor([&] { return log_.Containing("ble device on discovered (bssid:0A:1B:2C") >= 2; }));
  std::vector<DeviceInfo> devices = Published(1);
  ASSERT_EQ(Bssids(devices), (std::vector<std::string>{"0A:1B:2C", "0A:1B:2D"}));
  EXPECT_EQ(devices[0].wifi_info.password, "second");
  EXPECT_TRUE(devices[0].rssi.empty());
  EXPECT_EQ(devices[1].rssi, (RssiMap{{connection::kBle, -65}}));

  // The next RSSI report fills it again.
  clock_.Advance(std::chrono::milliseconds(100));
  a.Update(Panel(0x2C, "AB3CDE", "second"), -40);
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) {
    return d.size() >= 2 && d[0].wifi_info.password == "second" && !d[0].rssi.empty();
  }));
  devices = Published(2);
  EXPECT_EQ(Bssids(devices), (std::vector<std::string>{"0A:1B:2C", "0A:1B:2D"}));
  EXPECT_EQ(devices[0].rssi, (RssiMap{{connection::kBle, -40}}));
}

TEST_F(BleWayTest, RssiReportsPublishAtMostOncePerThrottle) {
  const struct {
    int after_ms;
    bool publishes;
  } cases[] = {{50, false}, {99, false}, {100, true}, {150, true}};
  StartedWay();
  clock_.Advance(kQuiet);
  uint8_t marker = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after_ms);
    const uint8_t last = static_cast<uint8_t>(0x40 + marker);
    const Bssid bssid{0x0A, 0x1B, last};
    Impl().OnDiscovered(Panel(last, "AB3CDE", "pw"));
    Impl().OnRssiUpdated(bssid, -50);  // publishes: first report of this receiver
    Published(++marker);
    const size_t before = Lists(listener_->Events()).size();
    clock_.Advance(std::chrono::milliseconds(c.after_ms));
    Impl().OnRssiUpdated(bssid, -45);
    const std::vector<DeviceInfo> devices = Published(++marker);
    // The report's own publication comes before the marker's.
    EXPECT_EQ(Lists(listener_->Events()).size() - before, c.publishes ? 2u : 1u);
    const DeviceInfo* d = Find(devices, ble::Bssd3ToString(bssid));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->rssi, (RssiMap{{connection::kBle, -45}}));
  }
}

TEST_F(BleWayTest, LostReceiversLeaveTheList) {
  timings_.agent_lost_timeout = std::chrono::milliseconds(1000);
  StartedWay();
  clock_.Advance(kQuiet);
  auto& a = AddPanel(Panel(0x2C, "AB3CDE", "pw"), -60);
  AddPanel(Panel(0x2D, "XK3PQ7", "pw"), -60);
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) { return d.size() == 2; }));
  const size_t listed = listener_->Events().size();
  a.Stop();
  ASSERT_TRUE(WaitForList(
      [](const std::vector<DeviceInfo>& d) { return Bssids(d) == std::vector<std::string>{"0A:1B:2D"}; }, listed));
  EXPECT_EQ(log_.Count("OnLost:0A:1B:2C"), 1u);
  EXPECT_EQ(log_.Count("ble device on loss (0A:1B:2C)"), 1u);
  // A loss of a receiver not listed publishes the list unchanged.
  const size_t before = Lists(listener_->Events()).size();
  Impl().OnLost({0x0A, 0x1B, 0x77});
  ASSERT_TRUE(listener_->WaitForEvents([&](const std::vector<Event>& e) { return Lists(e).size() > before; }));
  EXPECT_EQ(Bssids(Lists(listener_->Events())[before].devices), (std::vector<std::string>{"0A:1B:2D"}));
}

struct P2pCase {
  const char* name;
  bool platform;
  bool enable;
  ble::SupportFlag support;
  ble::IpNetType net;
  const char* ip;
  uint32_t way;
  const char* p2p_ip;  // null: no P2P part
};

// The case's name in GoogleTest's listing.

void PrintTo(const P2pCase& c, std::ostream* os) { *os << c.name; }

class BleP2pTest : public BleWayTest, public ::testing::WithParamInterface<P2pCase> {};

TEST_P(BleP2pTest, P2pNeedsPlatformSwitchAndPanel) {
  const P2pCase& c = GetParam();
  utils::ScopedSupportP2p support(c.platform);
  ble::KvDiscoveryInfo info = Panel(0x2C, "AB3CDE", "pw");
  info.support_p2p = c.support;
  info.ip_net_type = c.net;
  info.connect_ip = c.ip;
  info.vexa_port = 7384;
  StartedWay(c.enable);
  clock_.Advance(kQuiet);
  AddPanel(info, -58);
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) { return d.size() == 1 && !d[0].rssi.empty(); }));
  const DeviceInfo d = Published(1).at(0);
  EXPECT_EQ(d.discover_way, c.way);
  if (c.p2p_ip != nullptr) {
    EXPECT_TRUE(d.p2p_info.enable);
    EXPECT_EQ(d.p2p_info.bssid, "0A:1B:2C");
    EXPECT_EQ(d.p2p_info.ip, c.p2p_ip);
    EXPECT_EQ(d.p2p_info.port, 7384);
    EXPECT_EQ(d.rssi, (RssiMap{{connection::kBle, -58}, {connection::kP2p, -58}}));
  } else {
    EXPECT_FALSE(d.p2p_info.enable);
    EXPECT_TRUE(d.p2p_info.ip.empty());
    EXPECT_EQ(d.rssi, (RssiMap{{connection::kBle, -58}}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, BleP2pTest,
    ::testing::Values(
        P2pCase{"PlatformWithout", false, true, ble::kSupport, ble::kHotspot, "192.168.43.1", 4, nullptr},
        P2pCase{"HotspotAddress", true, true, ble::kSupport, ble::kHotspot, "192.168.43.1", 20, "192.168.43.1"},
        P2pCase{"IntranetFallsBack", true, true, ble::kSupport, ble::kIntranet, "10.0.0.5", 20, "192.168.153.254"},
        P2pCase{"WayDisabled", true, false, ble::kSupport, ble::kHotspot, "192.168.43.1", 4, nullptr},
        P2pCase{"PanelWithout", true, true, ble::kNotSupport, ble::kHotspot, "192.168.43.1", 4, nullptr}),
    [](const ::testing::TestParamInfo<P2pCase>& info) { return std::string(info.param.name); });

TEST_F(BleWayTest, BluetoothOffRestartsTheScanOncePerSpacing) {
  platform::ScopedBluetoothPower off(platform::BluetoothPower::kOff);
  AddPanel(Panel(0x2C, "AB3CDE", "pw"), -60);
  StartedWay();
  ASSERT_TRUE(listener_->WaitForKind("error"));
  WaitHandled("OnError:PoweredOff", 2);
  // Reported on the agent's thread (info) and handled on the loop (error).
  const auto lines = log_.Exact("OnError:PoweredOff");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("[I]"), std::string::npos);
  EXPECT_NE(lines[1].find("[E]"), std::string::npos);
  ASSERT_TRUE(clock_.WaitReads(20));
  EXPECT_EQ(log_.Count("CallSdkStart"), 1u);
  clock_.Advance(std::chrono::milliseconds(2999));
  ASSERT_TRUE(clock_.WaitReads(20));
  EXPECT_EQ(log_.Count("CallSdkStart"), 1u);

  clock_.Advance(std::chrono::milliseconds(1));
  WaitHandled("CallSdkStart", 2);
  WaitHandled("OnError:PoweredOff", 4);
  ASSERT_TRUE(listener_->WaitForKind("error", 2));
  // The list never changed: nothing was published.
  Impl().OnLost({0x09, 0x09, 0x09});
  WaitHandled("ble device on loss (09:09:09)");
  way_->Stop();
  ASSERT_TRUE(listener_->WaitForKind("stop"));
  EXPECT_TRUE(Lists(listener_->Events()).empty());
  EXPECT_EQ(log_.Containing("ble device on discovered ("), 0u);
}

TEST_F(BleWayTest, StopOnAPausedWayEndsReadyWithTheWorkerJoined) {
  StartedWay();
  way_->Pause();
  Impl().Flush();
  EXPECT_EQ(log_.Count("pause"), 1u);
  EXPECT_EQ(log_.Count("CallSdkStop"), 1u);
  EXPECT_EQ(Impl().state(), 3);
  way_->Stop();
  ASSERT_TRUE(listener_->WaitForKind("stop"));
  EXPECT_EQ(Impl().state(), 1);
  EXPECT_TRUE(distest::ThreadGone("BleDiscover"));
  EXPECT_LT(log_.Position("resume"), log_.Position("Stop"));
  // Stopped within its quiet period: no list.
  EXPECT_EQ(listener_->Kinds(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(BleWayTest, PauseStopsTheScanAndResumeStartsItAgain) {
  StartedWay();
  clock_.Advance(kQuiet);
  AddPanel(Panel(0x2C, "AB3CDE", "pw"), -60);
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) { return d.size() == 1; }));
  way_->Pause();
  Impl().Flush();
  EXPECT_EQ(log_.Count("CallSdkStop"), 1u);
  EXPECT_EQ(Impl().state(), 3);
  way_->Resume();
  WaitHandled("resume");
  WaitHandled("CallSdkStart", 2);
  // The new scan hears the panel as new and reports it again.
  WaitHandled("ble on rssi updated(0A:1B:2C, -60)", 2);
  EXPECT_EQ(Impl().state(), 2);
  EXPECT_EQ(Bssids(Published(1)), (std::vector<std::string>{"0A:1B:2C"}));
}

TEST_F(BleWayTest, InitAgainOnARunningWayLeavesItReadyAndDestructible) {
  StartedWay();
  WaitHandled("CallSdkStart");
  way_->Init();
  Impl().Flush();
  EXPECT_EQ(log_.Count("Init"), 2u);
  EXPECT_EQ(Impl().state(), 1);
  ASSERT_TRUE(WaitFor([] { return distest::ThreadsNamed("BleDiscover") == 0; }));
  way_->Start();
  ASSERT_TRUE(listener_->WaitForKind("start", 2));
  way_.reset();
  EXPECT_TRUE(distest::ThreadGone("BleDiscover"));
  EXPECT_EQ(listener_->Kinds().back(), "stop");
}

TEST_F(BleWayTest, DestructionStopsTheWayAndNothingFollows) {
  StartedWay();
  clock_.Advance(kQuiet);
  AddPanel(Panel(0x2C, "AB3CDE", "pw"), -60);
  ASSERT_TRUE(WaitForList([](const std::vector<DeviceInfo>& d) { return d.size() == 1; }));
  way_.reset();
  const auto kinds = listener_->Kinds();
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.back(), "stop");
  EXPECT_TRUE(listener_->Events()[kinds.size() - 2].devices.empty());
  const long begin = log_.Position("discover start deconsturct");
  const long stop = log_.Position("Stop");
  const long end = log_.Position("discover end deconsturct");
  EXPECT_GE(begin, 0);
  EXPECT_LT(begin, stop);
  EXPECT_LT(stop, end);
  EXPECT_TRUE(distest::ThreadGone("BleDiscover"));
  // The panel goes on advertising; no report reaches the listener.
  panels_.front()->Update(Panel(0x2C, "AB3CDE", "pw"), -30);
  panels_.front()->SendOnce();
  ASSERT_TRUE(SimulatedAir::WaitIdle());
  EXPECT_EQ(listener_->Kinds(), kinds);
}

}  // namespace ble_way
}  // namespace
