// The device discovery manager with scripted ways that report given lists
// from threads of their own, a manual steady clock for the publication
// modes, and the lists read on the main thread through queued signals.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "connection/discover/beacon_discover/beacon_discover.h"
#include "connection/discover/ble_discover/ble_discover.h"
#include "connection/discover/dev_discover_mgr/dev_discover_mgr.h"
#include "connection/discover/mdns_discover/mdns_discover.h"
#include "connection/discover/ultrasound_discover/ultrasound_discover.h"
#include "connection/discover/wifi_resource_policy/wifi_resource_policy.h"
#include "data_center/data_center.h"
#include "discover_signal_relay.h"
#include "discover_test_support.h"
#include "scripted_discover.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "utils/app_utils.h"

namespace {
namespace mgr_test {

using connection::DevDiscoverMgr;
using connection::DeviceInfo;
using connection::DeviceList;
using connection::DiscoverWay;
using connection::IDiscover;
using connection::kBle;
using connection::kMdns;
using connection::kP2p;
using connection::kUltrasound;
using connection::kWifiBeacon;
using distest::LogMark;
using distest::ManualClock;
using RssiMap = std::map<DiscoverWay, int32_t>;

constexpr char kMgrFile[] = "dev_discover_mgr.cpp";

using distest::Call;
using distest::CallLog;
using distest::Script;
using distest::ScriptedWay;

class ScriptedBeacon : public distest::Scripted<connection::BeaconDiscover> {
 public:
  using Scripted::Scripted;
};

// ---- Records ----

DeviceInfo Record(uint32_t ways, const std::string& bssid, const std::string& name, const std::string& code) {
  DeviceInfo d;
  d.discover_way = ways;
  d.wifi_info.bssid = bssid;
  d.dev_name = name;
  d.pin_code = code;
  return d;
}

// A receiver heard by BLE: three-octet BSSID, LAN address, no name.
DeviceInfo BleRecord(const std::string& bssid, const std::string& code, int rssi = -40) {
  DeviceInfo d = Record(kBle, bssid, "", code);
  d.ip_infos[1] = {"10.0.0.5", 7383};
  d.p2p_info = {bssid, "192.168.153.254", 7383, false};
  d.rssi[kBle] = rssi;
  return d;
}

// A receiver heard by beacon: full BSSID, name, hotspot and LAN addresses.
DeviceInfo BeaconRecord(const std::string& bssid, const std::string& name, const std::string& code, int rssi = -60) {
  DeviceInfo d = Record(kWifiBeacon, bssid, name, code);
  d.wifi_info.ssid = "SSID-" + name;
  d.wifi_info.password = "pass-" + name;
  d.wifi_info.channel = 44;
  d.ip_infos[0] = {"192.168.49.1", 7382};
  d.ip_infos[1] = {"10.0.0.20", 7382};
  d.rssi[kWifiBeacon] = rssi;
  return d;
}

DeviceInfo UltraRecord(const std::string& code) {
  DeviceInfo d = Record(kUltrasound, "", "", code);
  d.rssi[kUltrasound] = 0;
  return d;
}

DeviceInfo MdnsRecord(const std::string& name, const std::string& code) {
  DeviceInfo d = Record(kMdns, "", name, code);
  d.ip_infos[0] = {"127.0.0.1", 7382};
  d.ip_infos[1] = {"127.0.0.1", 7382};
  return d;
}

// Spins the main thread's event loop until the condition holds.
bool Until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  return testsupport::WaitFor(
      [&] {
        QCoreApplication::processEvents();
        return done();
      },
      limit);
}

DeviceList ListAt(const QSignalSpy& spy, int i) { return spy.at(i).at(0).value<DeviceList>(); }

// ---- Fixture ----

class DevDiscoverMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_shared<CallLog>();
    weak_ways_.clear();
    near_.clear();
    lan_.clear();
    bluetooth_was_ = DataCenter::GetBluetoothData()->IsEnable();
    ultrasonic_was_ = DataCenter::GetUltrasonicData()->IsEnable();
    DataCenter::GetBluetoothData()->SetEnable(true);
    DataCenter::GetUltrasonicData()->SetEnable(true);
    auto beacon = std::make_shared<ScriptedBeacon>(log_);
    auto mdns = std::make_shared<ScriptedWay>(kMdns, log_);
    auto ble = std::make_shared<ScriptedWay>(kBle, log_);
    auto ultra = std::make_shared<ScriptedWay>(kUltrasound, log_);
    beacon_ = &beacon->script;
    mdns_ = &mdns->script;
    ble_ = &ble->script;
    ultra_ = &ultra->script;
    beacon_way_ = beacon.get();
    ways_ = {beacon, mdns, ble, ultra};
    for (const auto& w : ways_) weak_ways_.push_back(w);
  }
  void TearDown() override {
    mgr_.reset();
    QCoreApplication::processEvents();  // lists still queued from this manager
    DataCenter::GetBluetoothData()->SetEnable(bluetooth_was_);
    DataCenter::GetUltrasonicData()->SetEnable(ultrasonic_was_);
  }

  // Hands the ways to a new manager; the fixture keeps no strong reference.
  DevDiscoverMgr& Make() {
    connection::DevDiscoverTimings timings;
    timings.tick = std::chrono::milliseconds(2);
    mgr_ = std::make_unique<DevDiscoverMgr>(std::move(ways_), timings, clock_.Fn());
    ways_.clear();
    QObject::connect(mgr_.get(), &DevDiscoverMgr::NearDevicesChanged, &relay_, &distest::ListRelay::Near);
    QObject::connect(mgr_.get(), &DevDiscoverMgr::LANDevicesChanged, &relay_, &distest::ListRelay::Lan);
    return *mgr_;
  }
  DevDiscoverMgr& Initialised() {
    Make().Init();
    EXPECT_TRUE(Until([&] { return mgr_->CurrentMode() == 1; }));
    return *mgr_;
  }
  DevDiscoverMgr& Scanning() {
    Initialised().StartScan();
    EXPECT_TRUE(Until([&] { return mgr_->CurrentMode() == 2; }));
    EXPECT_TRUE(log_->Wait(kUltrasound, "Start"));
    return *mgr_;
  }
  // Every task queued before has run, and the signals it emitted arrived.
  // Queues the one of pause and resume that does nothing in the current mode,
  // so callers wait for any mode change they caused first.
  void Barrier() {
    LogMark mark(kMgrFile);
    const bool paused = mgr_->CurrentMode() == 4;
    if (paused) {
      mgr_->PausePublish();
    } else {
      mgr_->ResumePublish();
    }
    ASSERT_TRUE(Until([&] { return mark.Count(paused ? "call pause" : "call resume") >= 1; }));
    QCoreApplication::processEvents();
  }
  // The last near list that arrived.
  DeviceList LastNear() { return near_.isEmpty() ? DeviceList{} : ListAt(near_, near_.count() - 1); }
  DeviceList LastLan() { return lan_.isEmpty() ? DeviceList{} : ListAt(lan_, lan_.count() - 1); }
  // Waits for a near publication after index `from` that satisfies done.
  bool WaitNear(int from, const std::function<bool(const DeviceList&)>& done) {
    return Until([&] {
      for (int i = from; i < near_.count(); ++i) {
        if (done(ListAt(near_, i))) return true;
      }
      return false;
    });
  }

  ManualClock clock_;
  std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
  std::vector<std::shared_ptr<IDiscover>> ways_;
  std::vector<std::weak_ptr<IDiscover>> weak_ways_;
  Script* beacon_ = nullptr;
  Script* mdns_ = nullptr;
  Script* ble_ = nullptr;
  Script* ultra_ = nullptr;
  ScriptedBeacon* beacon_way_ = nullptr;
  distest::ListRelay relay_;
  QSignalSpy near_{&relay_, &distest::ListRelay::Near};
  QSignalSpy lan_{&relay_, &distest::ListRelay::Lan};
  std::unique_ptr<DevDiscoverMgr> mgr_;
  bool bluetooth_was_ = false;
  bool ultrasonic_was_ = false;
};

// ---- Environment ----

TEST_F(DevDiscoverMgrTest, EnvironmentListsChooseTheWays) {
  const struct {
    std::optional<std::string> allow;
    std::optional<std::string> deny;
    bool p2p_supported;
    uint32_t enabled;
    std::vector<DiscoverWay> kept;
    std::vector<std::string> lines;  // exact messages, in this order
    size_t errors;
  } cases[] = {
      {std::nullopt,
       std::nullopt,
       false,
       15,
       {kWifiBeacon, kMdns, kBle, kUltrasound},
       {"KVS discovery env not set, enabled discover ways=wifibeacon;mdns;ble;ultrasound"},
       0},
      {std::nullopt,
       "mdns",
       false,
       14,
       {kWifiBeacon, kBle, kUltrasound},
       {"KVS_DENY_DISCOVERY=mdns, enabled discover ways=wifibeacon;ble;ultrasound"},
       0},
      {" ble ; MDNS ",
       std::nullopt,
       false,
       5,
       {kMdns, kBle},
       {"KVS_ALLOW_DISCOVERY= ble ; MDNS , enabled discover ways=mdns;ble"},
       0},
      {"p2p;ble", std::nullopt, false, 4, {kBle}, {"KVS_ALLOW_DISCOVERY=p2p;ble, enabled discover ways=ble"}, 0},
      {"p2p;ble", std::nullopt, true, 20, {kBle}, {"KVS_ALLOW_DISCOVERY=p2p;ble, enabled discover ways=ble;p2p"}, 0},
      {"ble;bogus",
       std::nullopt,
       false,
       4,
       {kBle},
       {"Unknown discover token in KVS env: bogus", "KVS_ALLOW_DISCOVERY=ble;bogus, enabled discover ways=ble"},
       0},
      {"ble",
       "mdns",
       false,
       15,
       {kWifiBeacon, kMdns, kBle, kUltrasound},
       {"KVS_ALLOW_DISCOVERY and KVS_DENY_DISCOVERY are both set; ignore them.",
        "Discover ways fallback to default: wifibeacon;mdns;ble;ultrasound"},
       1},
      {"p2p", std::nullopt, false, 0, {}, {"KVS_ALLOW_DISCOVERY=p2p, enabled discover ways=none"}, 0},
      {std::nullopt,
       "wifibeacon;mdns;ble;ultrasound",
       false,
       0,
       {},
       {"KVS_DENY_DISCOVERY=wifibeacon;mdns;ble;ultrasound, enabled discover ways=none"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allow.value_or("-") + " / " + c.deny.value_or("-"));
    testsupport::EnvGuard allow("KVS_ALLOW_DISCOVERY", c.allow);
    testsupport::EnvGuard deny("KVS_DENY_DISCOVERY", c.deny);
    utils::ScopedSupportP2p p2p(c.p2p_supported);
    auto log = std::make_shared<CallLog>();
    std::vector<std::shared_ptr<IDiscover>> ways = {
        std::make_shared<ScriptedWay>(kWifiBeacon, log), std::make_shared<ScriptedWay>(kMdns, log),
        std::make_shared<ScriptedWay>(kBle, log), std::make_shared<ScriptedWay>(kUltrasound, log)};
    LogMark mark(kMgrFile);
    {
      DevDiscoverMgr mgr(ways, {}, nullptr);
      ways.clear();
      EXPECT_EQ(mgr.EnabledWays(), c.enabled);
      EXPECT_EQ(mgr.Ways(), c.kept);
    }
    long last = -1;
    for (const auto& line : c.lines) {
      EXPECT_EQ(mark.Count(line), 1u) << line;
      EXPECT_GT(mark.Position(line), last) << line;
      last = mark.Position(line);
    }
    size_t errors = 0;
    for (const auto& line : mark.Lines()) {
      errors += (line.find("[E]") != std::string::npos && line.find(kMgrFile) != std::string::npos) ? 1 : 0;
    }
    EXPECT_EQ(errors, c.errors);
    EXPECT_TRUE(log->Calls().empty());  // nothing is called before Init
  }
}

TEST_F(DevDiscoverMgrTest, DeniedMdnsWayIsNeverCalledAndTheLanListStaysEmpty) {
  testsupport::EnvGuard allow("KVS_ALLOW_DISCOVERY", std::nullopt);
  testsupport::EnvGuard deny("KVS_DENY_DISCOVERY", "mdns");
  auto mdns_way = weak_ways_[1];
  Scanning();
  EXPECT_TRUE(mdns_way.expired());  // removed at construction
  EXPECT_EQ(log_->Count(kMdns, "Init"), 0u);
  EXPECT_EQ(log_->Count(kMdns, "SetDiscoverListener"), 0u);
  EXPECT_EQ(log_->Count(kMdns, "Start"), 0u);
  EXPECT_EQ(mgr_->Start(kMdns), 2);
  EXPECT_EQ(mgr_->Stop(kMdns), 2);
  beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:2c", "Room A", "B1")});
  EXPECT_TRUE(WaitNear(0, [](const DeviceList& l) { return l.size() == 1; }));
  mgr_->StopScan();
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 1; }));
  EXPECT_EQ(log_->Count(kMdns, "Stop"), 0u);
  EXPECT_EQ(lan_.count(), 0);
}

TEST_F(DevDiscoverMgrTest, DefaultConstructorMakesTheFourWaysInOrder) {
  testsupport::EnvGuard allow("KVS_ALLOW_DISCOVERY", std::nullopt);
  testsupport::EnvGuard deny("KVS_DENY_DISCOVERY", std::nullopt);
  DevDiscoverMgr mgr;
  EXPECT_EQ(mgr.Ways(), (std::vector<DiscoverWay>{kWifiBeacon, kMdns, kBle, kUltrasound}));
  EXPECT_EQ(mgr.EnabledWays(), 15u);
  EXPECT_EQ(mgr.CurrentMode(), 0);
}

// ---- Order of calls and switches ----

TEST_F(DevDiscoverMgrTest, InitPreparesEveryWayOnTheLoopThreadInOrder) {
  LogMark mark(kMgrFile);
  Make().StartScan();  // before Init: nothing
  mgr_->Init();
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 1; }));
  Barrier();
  EXPECT_EQ(mgr_->CurrentMode(), 1);
  EXPECT_EQ(log_->Texts(),
            (std::vector<std::string>{"2:Init", "2:SetDiscoverListener", "1:Init", "1:SetDiscoverListener", "4:Init",
                                      "4:SetDiscoverListener", "8:Init", "8:SetDiscoverListener"}));
  const auto calls = log_->Calls();
  for (const auto& c : calls) {
    EXPECT_NE(c.thread, std::this_thread::get_id());
    EXPECT_EQ(c.thread, calls.front().thread);
  }
  ASSERT_TRUE(beacon_way_->GetWifiResource());
  EXPECT_EQ(beacon_way_->GetWifiResource()->Name(), "wifi-beacon");
  EXPECT_EQ(mark.Count("Init"), 1u);

  mgr_->StartScan();
  mgr_->StartScan();
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 2; }));
  Barrier();
  EXPECT_EQ(log_->Texts("Start"), (std::vector<std::string>{"2:Start", "1:Start", "4:Start", "8:Start"}));
  EXPECT_EQ(mark.Count("start"), 1u);
  for (const auto& c : log_->Calls()) EXPECT_EQ(c.thread, calls.front().thread);
}

TEST_F(DevDiscoverMgrTest, SwitchedOffWaysAreSkippedAtStartAndStillStopped) {
  const struct {
    bool bluetooth;
    bool ultrasonic;
    std::vector<std::string> started;
  } cases[] = {
      {true, true, {"2:Start", "1:Start", "4:Start", "8:Start"}},
      {false, true, {"2:Start", "1:Start", "8:Start"}},
      {true, false, {"2:Start", "1:Start", "4:Start"}},
      {false, false, {"2:Start", "1:Start"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bluetooth) + std::to_string(c.ultrasonic));
    TearDown();
    SetUp();
    DataCenter::GetBluetoothData()->SetEnable(c.bluetooth);
    DataCenter::GetUltrasonicData()->SetEnable(c.ultrasonic);
    Initialised().StartScan();
    ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 2; }));
    Barrier();
    EXPECT_EQ(log_->Texts("Start"), c.started);
    mgr_->StopScan();
    ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 1; }));
    EXPECT_EQ(log_->Texts("Stop"), (std::vector<std::string>{"2:Stop", "1:Stop", "4:Stop", "8:Stop"}));
  }
}

TEST_F(DevDiscoverMgrTest, BluetoothSwitchStartsAndStopsTheBleWay) {
  DataCenter::GetBluetoothData()->SetEnable(false);
  Scanning();
  EXPECT_EQ(log_->Count(kBle, "Start"), 0u);
  DataCenter::GetBluetoothData()->SetEnable(true);  // while scanning: at once
  ASSERT_TRUE(log_->Wait(kBle, "Start", 1));
  DataCenter::GetBluetoothData()->SetEnable(false);
  ASSERT_TRUE(log_->Wait(kBle, "Stop", 1));

  mgr_->StopScan();
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 1; }));
  const size_t stops = log_->Count(kBle, "Stop");
  DataCenter::GetBluetoothData()->SetEnable(true);  // not scanning: nothing yet
  Barrier();
  EXPECT_EQ(log_->Count(kBle, "Start"), 1u);
  mgr_->StartScan();
  ASSERT_TRUE(log_->Wait(kBle, "Start", 2));
  EXPECT_EQ(log_->Count(kBle, "Stop"), stops);
}

// ---- Modes ----

TEST_F(DevDiscoverMgrTest, SearchingPublishesEveryTickAndKnownEveryFiveSeconds) {
  Scanning();
  ASSERT_TRUE(Until([&] { return near_.count() >= 3; }));  // empty lists, tick by tick
  LogMark mark(kMgrFile);
  for (int i = 0; i < near_.count(); ++i) EXPECT_TRUE(ListAt(near_, i).empty());
  EXPECT_EQ(mgr_->CurrentMode(), 2);

  beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:2c", "Room A", "B1")});
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 3; }));
  EXPECT_EQ(mark.Count("enter mode(3)"), 1u);
  Barrier();
  const int published = near_.count();
  EXPECT_EQ(LastNear().size(), 1u);

  clock_.Advance(std::chrono::seconds(5) - std::chrono::nanoseconds(1));
  ASSERT_TRUE(clock_.WaitReads(20));
  Barrier();
  EXPECT_EQ(near_.count(), published);  // not before 5 s
  clock_.Advance(std::chrono::nanoseconds(1));
  ASSERT_TRUE(Until([&] { return near_.count() == published + 1; }));
  EXPECT_EQ(LastNear().size(), 1u);

  beacon_->Report({});
  Barrier();
  EXPECT_EQ(mgr_->CurrentMode(), 3);  // the beacon's report waits for the tick
  clock_.Advance(std::chrono::seconds(5));
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 2; }));
  EXPECT_TRUE(LastNear().empty());
  EXPECT_EQ(mark.Count("enter mode(2)"), 1u);
}

TEST_F(DevDiscoverMgrTest, PauseStopsPublishingInBothScanningModes) {
  for (const uint8_t from : {uint8_t{2}, uint8_t{3}}) {
    SCOPED_TRACE(static_cast<int>(from));
    TearDown();
    SetUp();
    Scanning();
    if (from == 3) {
      beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:2c", "Room A", "B1")});
      ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 3; }));
    }
    mgr_->PausePublish();
    ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 4; }));
    Barrier();
    const int near = near_.count();
    ultra_->Report({UltraRecord("B1")});
    mdns_->Report({MdnsRecord("Lan A", "123456")});
    beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:2d", "Room B", "B2")});
    clock_.Advance(std::chrono::seconds(60));
    Barrier();
    EXPECT_EQ(near_.count(), near);
    EXPECT_EQ(lan_.count(), 0);
    EXPECT_EQ(mgr_->CurrentMode(), 4);

    mgr_->ResumePublish();
    ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() != 4; }));
    // The next tick shows the beacon report of the pause (mode 3's wait passed in it).
    if (from == 3) {
      EXPECT_EQ(mgr_->CurrentMode(), 3);
    }
    EXPECT_TRUE(WaitNear(near, [](const DeviceList& l) { return l.size() == 1 && l[0].dev_name == "Room B"; }));
    EXPECT_EQ(lan_.count(), 0);  // the LAN list waits for the next mDNS report
    mdns_->Report({MdnsRecord("Lan A", "123456")});
    ASSERT_TRUE(Until([&] { return lan_.count() == 1; }));

    mgr_->PausePublish();
    ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 4; }));
    mgr_->StopScan();  // while paused
    ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 1; }));
    EXPECT_TRUE(distest::ThreadGone("DevDiscoverMgr"));
  }
}

TEST_F(DevDiscoverMgrTest, PauseAndResumeOutsideTheirModesChangeNothing) {
  LogMark mark(kMgrFile);
  Initialised().PausePublish();
  Barrier();
  EXPECT_EQ(mgr_->CurrentMode(), 1);
  mgr_->StartScan();
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 2; }));
  mgr_->ResumePublish();
  Barrier();
  EXPECT_EQ(mgr_->CurrentMode(), 2);
  EXPECT_EQ(mark.Count("enter mode(4)"), 0u);
  EXPECT_EQ(mark.Count("call pause"), 1u);
}

// ---- Merge and filter ----

TEST_F(DevDiscoverMgrTest, NearListMergesAndFiltersTheWaysLists) {
  struct Expected {
    std::string bssid;
    std::string name;
    uint32_t ways;
  };
  const struct {
    const char* what;
    std::vector<DeviceInfo> ble, beacon, ultra;
    std::vector<Expected> near;
    size_t repeat_errors;  // per publication
    std::function<void(const DeviceList&)> check;
  } cases[] = {
      {"BLE and beacon of one receiver",
       {BleRecord("0A:1B:2C", "C1")},
       {BeaconRecord("a4:5e:60:0a:1b:2c", "Room A", "C1")},
       {},
       {{"a4:5e:60:0a:1b:2c", "Room A", kBle | kWifiBeacon}},
       0,
       [](const DeviceList& l) {
         EXPECT_EQ(l[0].p2p_info.bssid, "0A:1B:2C");  // the BLE record's
         EXPECT_EQ(l[0].wifi_info.ssid, "SSID-Room A");
         EXPECT_EQ(l[0].ip_infos[0].ip, "192.168.49.1");
         EXPECT_EQ(l[0].rssi, (RssiMap{{kWifiBeacon, -60}, {kBle, -40}}));
       }},
      {"ultrasound alone", {}, {}, {UltraRecord("U1")}, {}, 0, nullptr},
      {"ultrasound with a beacon's code",
       {},
       {BeaconRecord("a4:5e:60:0a:1b:2c", "Room A", "B1"), BeaconRecord("a4:5e:60:0a:1b:2d", "Room B", "B2")},
       {UltraRecord("B2"), UltraRecord("b1")},
       {{"a4:5e:60:0a:1b:2c", "Room A", kWifiBeacon}, {"a4:5e:60:0a:1b:2d", "Room B", kWifiBeacon | kUltrasound}},
       0,
       [](const DeviceList& l) {
         EXPECT_EQ(l[1].rssi, (RssiMap{{kWifiBeacon, -60}, {kUltrasound, 0}}));
         EXPECT_EQ(l[0].rssi, (RssiMap{{kWifiBeacon, -60}}));
       }},
      {"nameless BLE records sharing a code",
       {BleRecord("0A:1B:01", "SAME"), BleRecord("0A:1B:02", "SAME"), BleRecord("0A:1B:03", "OTHER")},
       {},
       {},
       {{"0A:1B:03", "", kBle}},
       2,
       nullptr},
      {"nameless BLE records with different codes",
       {BleRecord("0A:1B:01", "C1"), BleRecord("0A:1B:02", "C2")},
       {},
       {},
       {{"0A:1B:01", "", kBle}, {"0A:1B:02", "", kBle}},
       0,
       nullptr},
      {"named receivers keep a shared code, nameless codeless ones go",
       {BleRecord("0A:1B:09", "")},
       {BeaconRecord("a4:5e:60:0a:1b:01", "Room A", "X"), BeaconRecord("a4:5e:60:0a:1b:02", "Room B", "X")},
       {},
       {{"a4:5e:60:0a:1b:01", "Room A", kWifiBeacon}, {"a4:5e:60:0a:1b:02", "Room B", kWifiBeacon}},
       0,
       nullptr},
      {"hotspot address without SSID or BSSID, and LAN address only",
       {},
       {[] {
          DeviceInfo d = Record(kWifiBeacon, "", "Hotspot Only", "H1");
          d.ip_infos[0] = {"192.168.49.1", 7382};
          return d;
        }(),
        [] {
          DeviceInfo d = Record(kWifiBeacon, "", "Lan Only", "L1");
          d.ip_infos[1] = {"10.0.0.30", 7382};
          return d;
        }(),
        [] {
          DeviceInfo d = Record(kWifiBeacon, "", "Hotspot With SSID", "S1");
          d.ip_infos[0] = {"192.168.49.1", 7382};
          d.wifi_info.ssid = "Panel";
          return d;
        }()},
       {},
       {{"", "Lan Only", kWifiBeacon}, {"", "Hotspot With SSID", kWifiBeacon}},
       0,
       nullptr},
      {"two beacon records of one BSSID become one",
       {},
       {BeaconRecord("a4:5e:60:0a:1b:2c", "First", "F1"), BeaconRecord("02:00:00:0A:1B:2C", "Second", "F2")},
       {},
       {{"02:00:00:0A:1B:2C", "Second", kWifiBeacon}},
       0,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Scanning();
    LogMark mark(kMgrFile);
    ble_->Report(c.ble);
    beacon_->Report(c.beacon);
    ultra_->Report(c.ultra);  // publishes at once with all three stored
    Barrier();
    const DeviceList near = LastNear();
    ASSERT_EQ(near.size(), c.near.size());
    for (size_t i = 0; i < near.size(); ++i) {
      EXPECT_EQ(near[i].wifi_info.bssid, c.near[i].bssid) << i;
      EXPECT_EQ(near[i].dev_name, c.near[i].name) << i;
      EXPECT_EQ(near[i].discover_way, c.near[i].ways) << i;
    }
    if (c.check) c.check(near);
    // Every publication logs one line per dropped record, the code masked.
    const size_t repeats = mark.Count("device repeat code = ***, will be removed");
    if (c.repeat_errors > 0) {
      EXPECT_GE(repeats, c.repeat_errors);
      EXPECT_EQ(repeats % c.repeat_errors, 0u);
    }
    EXPECT_EQ(mark.Containing("device repeat code"), repeats);
    EXPECT_EQ(mark.Containing("SAME"), 0u);
  }
}

TEST_F(DevDiscoverMgrTest, UltrasoundReportPublishesAtOnceOutsideThePause) {
  Scanning();
  beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:2c", "Room A", "B1")});
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 3; }));
  Barrier();
  const int published = near_.count();
  ultra_->Report({UltraRecord("B1")});  // no clock advance: not a tick
  ASSERT_TRUE(Until([&] { return near_.count() == published + 1; }));
  EXPECT_EQ(LastNear().at(0).discover_way, static_cast<uint32_t>(kWifiBeacon | kUltrasound));
}

TEST_F(DevDiscoverMgrTest, MergeDiscoverDeviceFieldRules) {
  const struct {
    const char* what;
    std::function<void(DeviceInfo& into, DeviceInfo& from)> prepare;
    std::function<void(const DeviceInfo& merged)> check;
  } rows[] = {
      {"non-empty texts win, empty ones keep",
       [](DeviceInfo& into, DeviceInfo& from) {
         into.dev_name = "Old";
         into.pin_code = "P1";
         into.wifi_info.ssid = "S1";
         from.dev_name = "New";
         from.wifi_info.password = "W2";
         from.extra = "E2";
       },
       [](const DeviceInfo& m) {
         EXPECT_EQ(m.dev_name, "New");
         EXPECT_EQ(m.pin_code, "P1");
         EXPECT_EQ(m.wifi_info.ssid, "S1");
         EXPECT_EQ(m.wifi_info.password, "W2");
         EXPECT_EQ(m.extra, "E2");
       }},
      {"addresses and ports each when set",
       [](DeviceInfo& into, DeviceInfo& from) {
         into.ip_infos[0] = {"192.168.49.1", 7382};
         into.ip_infos[1] = {"10.0.0.5", 7383};
         from.ip_infos[1] = {"10.0.0.9", 0};
         from.ip_infos[0] = {"", 7390};
       },
       [](const DeviceInfo& m) {
         EXPECT_EQ(m.ip_infos[1].ip, "10.0.0.9");
         EXPECT_EQ(m.ip_infos[1].port, 7383);
         EXPECT_EQ(m.ip_infos[0].ip, "192.168.49.1");
         EXPECT_EQ(m.ip_infos[0].port, 7390);
       }},
      {"a full BSSID replaces a short one",
       [](DeviceInfo& into, DeviceInfo& from) {
         into.wifi_info.bssid = "0A:1B:2C";
         from.wifi_info.bssid = "a4:5e:60:0a:1b:2c";
       },
       [](const DeviceInfo& m) { EXPECT_EQ(m.wifi_info.bssid, "a4:5e:60:0a:1b:2c"); }},
      {"a short BSSID never replaces a full one",
       [](DeviceInfo& into, DeviceInfo& from) {
         into.wifi_info.bssid = "a4:5e:60:0a:1b:2c";
         from.wifi_info.bssid = "0A:1B:2C";
       },
       [](const DeviceInfo& m) { EXPECT_EQ(m.wifi_info.bssid, "a4:5e:60:0a:1b:2c"); }},
      {"channels only above 0",
       [](DeviceInfo& into, DeviceInfo& from) {
         into.wifi_info.channel = 44;
         into.wifi_info.channel_flags = 5;
         from.wifi_info.channel = -1;
         from.wifi_info.channel_flags = 9;
       },
       [](const DeviceInfo& m) {
         EXPECT_EQ(m.wifi_info.channel, 44);
         EXPECT_EQ(m.wifi_info.channel_flags, 9);
       }},
      {"way sets united, existing RSSI entries kept, P2P data not merged",
       [](DeviceInfo& into, DeviceInfo& from) {
         into.discover_way = kBle | kP2p;
         into.rssi = {{kBle, -40}, {kP2p, -41}};
         into.p2p_info = {"0A:1B:2C", "192.168.153.254", 7383, true};
         from.discover_way = kWifiBeacon;
         from.rssi = {{kBle, -90}, {kWifiBeacon, -60}};
         from.p2p_info = {"a4:5e:60:0a:1b:2c", "192.168.49.1", 7382, false};
       },
       [](const DeviceInfo& m) {
         EXPECT_EQ(m.discover_way, static_cast<uint32_t>(kBle | kP2p | kWifiBeacon));
         EXPECT_EQ(m.rssi, (RssiMap{{kWifiBeacon, -60}, {kBle, -40}, {kP2p, -41}}));
         EXPECT_EQ(m.p2p_info.bssid, "0A:1B:2C");
         EXPECT_TRUE(m.p2p_info.enable);
       }},
      {"the attachment is always the source's",
       [](DeviceInfo& into, DeviceInfo&) {
         static auto held = std::make_shared<int>(1);
         into.attached = held;
       },
       [](const DeviceInfo& m) { EXPECT_TRUE(m.attached.expired()); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    DeviceInfo into;
    DeviceInfo from;
    row.prepare(into, from);
    DevDiscoverMgr::MergeDiscoverDevice(into, from);
    row.check(into);
  }
}

// ---- LAN list ----

TEST_F(DevDiscoverMgrTest, LanListIsTheMdnsReportMarkedAsMdnsOnly) {
  Scanning();
  DeviceInfo a = MdnsRecord("Lan A", "111111");
  a.discover_way = kMdns | kWifiBeacon;  // marked mDNS alone on the way out
  a.wifi_info.bssid = "a4:5e:60:0a:1b:2c";
  DeviceInfo b = MdnsRecord("", "");  // would not pass the near list's filter
  b.ip_infos = {connection::IpInfo{}, connection::IpInfo{}};
  b.wifi_info.bssid = "02:00:00:0a:1b:2c";
  mdns_->Report({a, b});
  ASSERT_TRUE(Until([&] { return lan_.count() == 1; }));
  const DeviceList lan = LastLan();
  ASSERT_EQ(lan.size(), 2u);
  EXPECT_EQ(lan[0].dev_name, "Lan A");
  EXPECT_EQ(lan[0].discover_way, static_cast<uint32_t>(kMdns));
  EXPECT_EQ(lan[1].discover_way, static_cast<uint32_t>(kMdns));
  EXPECT_EQ(lan[1].wifi_info.bssid, "02:00:00:0a:1b:2c");
  Barrier();
  EXPECT_TRUE(LastNear().empty());  // never in the near list
  EXPECT_FALSE(mgr_->IsFindedNeardevices());
}

// ---- Reports outside scanning ----

TEST_F(DevDiscoverMgrTest, ReportsWhileNotScanningAreDropped) {
  Initialised();
  beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:01", "Early", "E1")});
  mgr_->StartScan();
  ASSERT_TRUE(Until([&] { return near_.count() >= 2; }));
  beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:02", "Started", "S1")});
  ASSERT_TRUE(WaitNear(0, [](const DeviceList& l) { return l.size() == 1 && l[0].dev_name == "Started"; }));

  mgr_->StopScan();
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 1; }));
  beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:03", "Stopped", "T1")});
  mdns_->Report({MdnsRecord("Lan Stopped", "222222")});
  Barrier();
  const int from = near_.count();
  mgr_->StartScan();
  // The list kept from before the stop is published by the first tick, so the
  // new report shows with mode 3's next publication.
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 3; }));
  beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:04", "Restarted", "R1")});
  Barrier();
  clock_.Advance(std::chrono::seconds(5));
  ASSERT_TRUE(WaitNear(from, [](const DeviceList& l) { return l.size() == 1 && l[0].dev_name == "Restarted"; }));
  for (int i = 0; i < near_.count(); ++i) {
    for (const auto& d : ListAt(near_, i)) {
      EXPECT_NE(d.dev_name, "Early");
      EXPECT_NE(d.dev_name, "Stopped");
    }
  }
  EXPECT_EQ(lan_.count(), 0);
}

// ---- Refresh and first discovery ----

TEST_F(DevDiscoverMgrTest, ForceRefreshPublishesEmptyListsThenFreshOnes) {
  Scanning();
  ble_->Report({BleRecord("0A:1B:2C", "C1")});
  mdns_->Report({MdnsRecord("Lan A", "111111")});
  ASSERT_TRUE(Until([&] { return !LastNear().empty() && !LastLan().empty(); }));
  const int32_t first = mgr_->GetFirstlyDiscoverDuration(kBle);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(mgr_->IsFindedNeardevices());
  Barrier();
  const int near_from = near_.count();
  const int lan_from = lan_.count();
  const size_t starts = log_->Count(kBle, "Start");

  mgr_->ForceRefresh();
  ASSERT_TRUE(log_->Wait(kBle, "Start", starts + 1));
  Barrier();
  ASSERT_GT(near_.count(), near_from);
  ASSERT_EQ(lan_.count(), lan_from + 1);
  EXPECT_TRUE(ListAt(near_, near_from).empty());
  EXPECT_TRUE(ListAt(lan_, lan_from).empty());
  EXPECT_EQ(log_->Count(kBle, "Stop"), 1u);
  // The ways were stopped and started again, not asked to refresh.
  EXPECT_EQ(log_->Count(kBle, "ForceRefresh"), 0u);
  for (int i = near_from; i < near_.count(); ++i) EXPECT_TRUE(ListAt(near_, i).empty());

  ble_->Report({BleRecord("0A:1B:2D", "C2")});
  mdns_->Report({MdnsRecord("Lan B", "333333")});
  EXPECT_TRUE(WaitNear(near_from, [](const DeviceList& l) { return l.size() == 1 && l[0].pin_code == "C2"; }));
  ASSERT_TRUE(Until([&] { return lan_.count() == lan_from + 2; }));
  EXPECT_EQ(LastLan().at(0).dev_name, "Lan B");
  EXPECT_EQ(mgr_->GetFirstlyDiscoverDuration(kBle), first);
  EXPECT_TRUE(mgr_->IsFindedNeardevices());
}

TEST_F(DevDiscoverMgrTest, FirstDiscoveryIsTimedOncePerWay) {
  LogMark mark(kMgrFile);
  Initialised();
  ble_->Report({BleRecord("0A:1B:2C", "C1")});  // before the first start
  Barrier();
  EXPECT_EQ(mgr_->GetFirstlyDiscoverDuration(kBle), -1);
  mgr_->StartScan();
  ASSERT_TRUE(log_->Wait(kBle, "Start"));
  mdns_->Report({MdnsRecord("Lan A", "111111")});
  ble_->Report({});
  Barrier();
  EXPECT_EQ(mgr_->GetFirstlyDiscoverDuration(kBle), -1);
  EXPECT_FALSE(mgr_->IsFindedNeardevices());  // mDNS alone finds nothing near
  EXPECT_GE(mgr_->GetFirstlyDiscoverDuration(kMdns), 0);

  ble_->Report({BleRecord("0A:1B:2C", "C1")});
  Barrier();
  const int32_t first = mgr_->GetFirstlyDiscoverDuration(kBle);
  EXPECT_GE(first, 0);
  EXPECT_TRUE(mgr_->IsFindedNeardevices());
  ble_->Report({BleRecord("0A:1B:2C", "C1"), BleRecord("0A:1B:2D", "C2")});
  mgr_->ForceRefresh();
  ble_->Report({BleRecord("0A:1B:2E", "C3")});
  Barrier();
  EXPECT_EQ(mgr_->GetFirstlyDiscoverDuration(kBle), first);
  EXPECT_EQ(mark.Count("dicover firstly devices(way:4, count:1)"), 1u);
  EXPECT_EQ(mark.Containing("dicover firstly devices(way:4"), 1u);
  EXPECT_EQ(mgr_->GetFirstlyDiscoverDuration(kWifiBeacon), -1);
}

TEST_F(DevDiscoverMgrTest, AWayThatFailsToStartIsNotTimed) {
  ble_->start_result = 7;
  Scanning();
  ASSERT_TRUE(log_->Wait(kBle, "Start"));
  ble_->Report({BleRecord("0A:1B:2C", "C1")});
  Barrier();
  EXPECT_EQ(mgr_->GetFirstlyDiscoverDuration(kBle), -1);
  EXPECT_TRUE(mgr_->IsFindedNeardevices());  // the report itself still counts
}

// ---- Log texts ----

TEST_F(DevDiscoverMgrTest, LogLinesOfTheListenerAndThePublication) {
  Scanning();
  LogMark mark(kMgrFile);
  ble_->Notice("start");
  ble_->Notice("stop");
  ble_->Notice("error");
  mdns_->Report({MdnsRecord("Lan A", "864209")});
  beacon_->Report({BeaconRecord("a4:5e:60:0a:1b:2c", "Room A", "B1")});
  ASSERT_TRUE(Until([&] { return mgr_->CurrentMode() == 3; }));
  Barrier();
  EXPECT_EQ(mark.Count("The discover(4) callback onstart"), 1u);
  EXPECT_EQ(mark.Count("The discover(4) callback onstop"), 1u);
  const auto errors = mark.Exact("The discover(4) callback onerror.");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("[E]"), std::string::npos) << errors[0];
  EXPECT_EQ(mark.Count("Discover device way 1, size 1"), 1u);
  EXPECT_EQ(mark.Count("Discover device way 2, size 1"), 1u);
  EXPECT_GE(mark.Count("near device[Room A wifibeacon ]"), 1u);
  EXPECT_EQ(mark.Count("devices on discover, type = (1), devices = (***)"), 1u);
  EXPECT_EQ(mark.Count("notify lan devices change = (***)"), 1u);
  EXPECT_EQ(mark.Containing("864209"), 0u);  // the connect code stays out of the log
}

TEST(DevDiscoverMgrPrintTest, PrintTextJoinsRecordsAndMasksMdnsCodes) {
  const struct {
    std::vector<DeviceInfo> devices;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{MdnsRecord("Lan A", "123456")}, "***"},
      {{BeaconRecord("a4:5e:60:0a:1b:2c", "Room A", "B1"), MdnsRecord("Lan A", "123456"),
        Record(kBle | kP2p, "0A:1B:2C", "", "C1")},
       "Room A wifibeacon ||||***||||UNKNOWN DEVICE ble p2p "},
      {{Record(kMdns | kWifiBeacon, "", "Both", "654321")}, "Both wifibeacon "},
  };
  for (const auto& c : cases) EXPECT_EQ(DevDiscoverMgr::GetDevicesPrintMessage(c.devices), c.text);
}

// ---- Destruction ----

TEST_F(DevDiscoverMgrTest, DestructionWhileScanningStopsAndReleasesEverything) {
  for (const bool report_on_stop : {false, true}) {
    SCOPED_TRACE(report_on_stop);
    TearDown();
    SetUp();
    if (report_on_stop) {
      // Like the mDNS way: a last list from the way's own thread while Stop waits for it.
      Script* mdns = mdns_;
      mdns_->on_stop = [mdns] { mdns->Report({}); };
    }
    Scanning();
    ASSERT_TRUE(testsupport::WaitFor([] { return distest::ThreadsNamed("DevDiscoverMgr") == 1; }));
    LogMark mark(kMgrFile);
    const size_t before = log_->Calls().size();
    mgr_.reset();
    for (const auto& w : weak_ways_) EXPECT_TRUE(w.expired());
    std::vector<std::string> stops;
    const auto calls = log_->Calls();
    for (size_t i = before; i < calls.size(); ++i) stops.push_back(std::to_string(calls[i].way) + ":" + calls[i].name);
    EXPECT_EQ(stops, (std::vector<std::string>{"2:Stop", "1:Stop", "4:Stop", "8:Stop"}));
    EXPECT_TRUE(distest::ThreadGone("DevDiscoverMgr"));
    ASSERT_EQ(mark.Count("~DevDiscoverMgr start"), 1u);
    ASSERT_EQ(mark.Count("~DevDiscoverMgr end"), 1u);
    EXPECT_LT(mark.Position("~DevDiscoverMgr start"), mark.Position("stop"));
    EXPECT_LT(mark.Position("stop"), mark.Position("~DevDiscoverMgr end"));
  }
}

}  // namespace mgr_test
}  // namespace
