// The device discovery manager over the four real ways: the loopback mDNS
// responder, a beacon panel in the simulated Wi-Fi, a BLE panel on the
// simulated radio and a simulated microphone playing the panel's code.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "beacon_peer/panel.h"
#include "ble_peer/ble_panel.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "connection/discover/beacon_discover/beacon_discover.h"
#include "connection/discover/ble_discover/ble_discover.h"
#include "connection/discover/dev_discover_mgr/dev_discover_mgr.h"
#include "connection/discover/mdns_discover/mdns_discover.h"
#include "connection/discover/ultrasound_discover/ultrasound_discover.h"
#include "data_center/data_center.h"
#include "discover_test_support.h"
#include "ultrasound_sounds.h"
#include "discover_signal_relay.h"
#include "mdns_discovery/mdns_discovery.h"
#include "mdns_peer/mdns_responder.h"
#include "mdns_peer/packet_builder.h"
#include "platform/audio/microphone_capture.h"
#include "platform/bluetooth/ble_radio.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "testsupport/env_guard.h"
#include "testsupport/wait.h"
#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound_peer/test_modulator.h"

namespace {
namespace mgr_peers_test {

using connection::DeviceInfo;
using connection::DeviceList;
using connection::DevDiscoverMgr;
using platform::SimulatedMicrophones;
using platform::ble::SimulatedAir;

constexpr char kCode[] = "AB3CDE7F";
constexpr int kBleRssi = -47;

// The code's burst twice, then a little hum; the microphone loops it.
std::vector<int16_t> CodeSound(const std::string& pin) {
  std::vector<int16_t> out = distest::UsBurstTwice(pin);
  const std::vector<int16_t> hum = distest::UsHum(0.5);
  out.insert(out.end(), hum.begin(), hum.end());
  return out;
}

bool Until(const std::function<bool()>& done) {
  return testsupport::WaitFor(
      [&] {
        QCoreApplication::processEvents();
        return done();
      },
      std::chrono::seconds(60));
}

TEST(DevDiscoverMgrPeersTest, RealWaysFillBothLists) {
  ASSERT_EQ(platform::MicrophoneCapture::Get()->Name(), "SIMULATED");
  testsupport::EnvGuard allow("KVS_ALLOW_DISCOVERY", std::nullopt);
  testsupport::EnvGuard deny("KVS_DENY_DISCOVERY", std::nullopt);
  const bool bluetooth_was = DataCenter::GetBluetoothData()->IsEnable();
  const bool ultrasonic_was = DataCenter::GetUltrasonicData()->IsEnable();
  DataCenter::GetBluetoothData()->SetEnable(true);
  DataCenter::GetUltrasonicData()->SetEnable(true);

  // mDNS: the loopback responder answers for "panel-a".
  mdns_peer::MdnsResponder responder;
  responder.SetAnswers({mdns_peer::BuildReceiverAnswer({})});
  mdns_discovery::ScopedMdnsTarget target({{"lo", "127.0.0.2", "255.0.0.0", ""}}, responder.Ip(), responder.Port());

  // Beacon: the panel's hotspot, full BSSID ending in 0A:1B:2C.
  beacon_peer::SimulatedWifiScope wifi;
  beacon::NearInfo near;
  near.dev_name = "Room-Panel";
  near.bssid = "a4:5e:60:0a:1b:2c";
  near.passwd = "pass-room";
  near.ip = "192.168.49.1";
  near.ip_local = "10.0.0.20";
  near.pin_code = kCode;
  near.port = 7382;
  near.dev_type = 4;
  beacon_peer::AddPanelAp(
      beacon_peer::PanelAp("Room-Panel", "AA:BB:CC:00:00:01", beacon_peer::PanelIeV2("Room-Panel", near), 44, -58));

  // BLE: the same receiver by its last three octets and its code.
  SimulatedAir::Reset();
  SimulatedAir::SetRepeatInterval(std::chrono::milliseconds(20));
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  ble::KvDiscoveryInfo info;
  info.bssid = {0x0A, 0x1B, 0x2C};
  info.code = kCode;
  info.password = "pass-room";
  info.connect_ip = "10.0.0.20";
  info.ip_net_type = ble::kIntranet;
  info.vexa_port = 7383;
  info.support_p2p = ble::kNotSupport;
  ble_peer::BlePanel panel(info, kBleRssi);
  panel.Start();

  // Ultrasound: the microphone plays the same code.
  SimulatedMicrophones::Reset();
  SimulatedMicrophones::SetSpeed(4);
  platform::SimulatedMicrophone mic;
  mic.name = "Code Mic";
  mic.is_default = true;
  mic.samples = CodeSound(kCode);
  SimulatedMicrophones::Set({mic});

  // The real ways with shorter waits of their own.
  auto beacon = std::make_shared<connection::BeaconDiscover>();
  beacon->SetWaitUnit([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  auto mdns = std::make_shared<connection::MdnsDiscover>();
  mdns->SetCycleWait(10, std::chrono::milliseconds(10));
  connection::BleDiscoverTimings ble_timings;
  ble_timings.tick = std::chrono::milliseconds(5);
  // The panel's RSSI never changes, so the publication timer publishes; it
  // counts from the Start call and the quiet period from the way's own start
  // handler, so the timer is kept well past the quiet period.
  ble_timings.quiet_period = std::chrono::milliseconds(50);
  ble_timings.publication_delay = std::chrono::milliseconds(3000);
  auto ble_way = std::make_shared<connection::BleDiscover>(ble_timings, nullptr);
  connection::UltraSoundTimings us_timings;
  us_timings.tick = std::chrono::milliseconds(5);
  auto ultra = std::make_shared<connection::UltraSoundDiscover>(us_timings, nullptr);

  distest::ListRelay relay;
  QSignalSpy near_spy(&relay, &distest::ListRelay::Near);
  QSignalSpy lan_spy(&relay, &distest::ListRelay::Lan);
  {
    connection::DevDiscoverTimings timings;
    timings.known_interval = std::chrono::milliseconds(200);
    DevDiscoverMgr mgr({beacon, mdns, ble_way, ultra}, timings, nullptr);
    beacon.reset();
    mdns.reset();
    ble_way.reset();
    ultra.reset();
    QObject::connect(&mgr, &DevDiscoverMgr::NearDevicesChanged, &relay, &distest::ListRelay::Near);
    QObject::connect(&mgr, &DevDiscoverMgr::LANDevicesChanged, &relay, &distest::ListRelay::Lan);
    mgr.Init();
    mgr.StartScan();

    DeviceList lan;
    EXPECT_TRUE(Until([&] {
      for (int i = 0; i < lan_spy.count(); ++i) {
        lan = lan_spy.at(i).at(0).value<DeviceList>();
        if (!lan.empty()) return true;
      }
      return false;
    }));
    ASSERT_EQ(lan.size(), 1u);
    EXPECT_EQ(lan[0].dev_name, "panel-a");
    EXPECT_EQ(lan[0].pin_code, "AB12CD");
    EXPECT_EQ(lan[0].discover_way, 1u);

    DeviceList near_list;
    EXPECT_TRUE(Until([&] {
      for (int i = 0; i < near_spy.count(); ++i) {
        near_list = near_spy.at(i).at(0).value<DeviceList>();
        if (near_list.size() == 1 && near_list[0].discover_way == 14u) return true;
      }
      return false;
    })) << (near_list.empty() ? std::string("no list") : near_list[0].Dump());
    ASSERT_EQ(near_list.size(), 1u);
    const DeviceInfo& d = near_list[0];
    EXPECT_EQ(d.discover_way, 14u);  // beacon, BLE and ultrasound
    EXPECT_EQ(d.wifi_info.bssid, "A4:5E:60:0A:1B:2C");
    EXPECT_EQ(d.dev_name, "Room-Panel");
    EXPECT_EQ(d.pin_code, kCode);
    EXPECT_EQ(d.rssi.at(connection::kBle), kBleRssi);
    EXPECT_EQ(d.rssi.at(connection::kWifiBeacon), -58);
    EXPECT_EQ(d.rssi.at(connection::kUltrasound), 0);
    EXPECT_TRUE(mgr.IsFindedNeardevices());
    EXPECT_GE(mgr.GetFirstlyDiscoverDuration(connection::kBle), 0);
  }
  panel.Stop();
  SimulatedMicrophones::Reset();
  SimulatedAir::Reset();
  DataCenter::GetBluetoothData()->SetEnable(bluetooth_was);
  DataCenter::GetUltrasonicData()->SetEnable(ultrasonic_was);
}

}  // namespace mgr_peers_test
}  // namespace
