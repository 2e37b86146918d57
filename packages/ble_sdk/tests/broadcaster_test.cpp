#include <fmt/format.h>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "ble_peer/notify_observer.h"
#include "ble_sdk/broadcaster/apple/publisher.h"
#include "ble_sdk/broadcaster/broadcaster.h"
#include "ble_sdk/protocol/base64.h"
#include "ble_sdk/protocol/ble_config.h"
#include "ble_sdk/protocol/cipher.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "ble_sdk/protocol/notify_packet.h"
#include "ble_test_support.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

using ble_test::BleTest;
using platform::ble::SimulatedAir;
using Bytes = std::vector<uint8_t>;

class RecordingBroadcaster {
 public:
  RecordingBroadcaster() {
    broadcaster.SetErrorHandler([this](ble::ErrorCode code) {
      std::lock_guard<std::mutex> lock(mutex);
      errors.push_back(code);
    });
  }
  std::vector<ble::ErrorCode> Errors() {
    std::lock_guard<std::mutex> lock(mutex);
    return errors;
  }
  std::mutex mutex;
  std::vector<ble::ErrorCode> errors;
  ble::Broadcaster broadcaster;
};

// The notify value in the single advertisement of this process; -1 when none.
int AdvertisedNotifyValue() {
  const auto ads = SimulatedAir::Advertised();
  if (ads.size() != 1 || ads[0].service_uuids != std::vector<uint16_t>{0x7382}) return -1;
  const Bytes decoded = ble::Base64Decode(ads[0].local_name);
  if (decoded.size() != 2 || decoded[0] != ble::NotifyPacket::kId) return -1;
  return ble::Decryptor().Decrypt({decoded[1]})[0];
}

bool WaitAdvertising() {
  return testsupport::WaitFor([] { return !SimulatedAir::Advertised().empty(); });
}

TEST_F(BleTest, NotifyPacketIsAdvertisedAsUuidAndLocalName) {
  ble_peer::NotifyObserver peer;
  peer.Start();
  RecordingBroadcaster b;
  b.broadcaster.Start(std::make_unique<ble::NotifyPacket>(1));
  ASSERT_TRUE(WaitAdvertising());
  const auto ads = SimulatedAir::Advertised();
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].service_uuids, std::vector<uint16_t>{0x7382});
  EXPECT_EQ(ads[0].local_name.size(), 3u);
  EXPECT_TRUE(ads[0].service_data.empty());
  EXPECT_EQ(AdvertisedNotifyValue(), 1);

  const Bytes sealed = ble::Encryptor().Encrypt({1});
  EXPECT_TRUE(ble_test::LogHas(fmt::format("publish data: [82,73,02,{:02X}]", sealed[0])));
  EXPECT_TRUE(ble_test::LogHas("advertisement_data: " + ads[0].local_name));
  // The peer hears it over the air.
  ASSERT_TRUE(testsupport::WaitFor([&] { return !peer.Values().empty(); }));
  EXPECT_EQ(peer.Values().front(), 1);
  EXPECT_TRUE(b.Errors().empty());
  EXPECT_TRUE(testsupport::GrepOwnLog(ble::kDefaultBlePassword).empty());
}

TEST_F(BleTest, FirstStartWhilePoweredOffAsksThenReportsAndAdvertisesWhenOn) {
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOff);
  RecordingBroadcaster b;
  SimulatedAir::SetDispatchHeld(true);  // the first state report comes after Start
  b.broadcaster.Start(std::make_unique<ble::NotifyPacket>(1));
  EXPECT_TRUE(ble_test::LogHas("is frist time start, ask for permission"));
  EXPECT_TRUE(b.Errors().empty());
  SimulatedAir::SetDispatchHeld(false);
  ASSERT_TRUE(testsupport::WaitFor([&] { return !b.Errors().empty(); }));
  EXPECT_EQ(b.Errors(), std::vector<ble::ErrorCode>{ble::ErrorCode::kPoweredOff});
  EXPECT_TRUE(ble_test::LogHas("ble publisher error occurred: PoweredOff"));
  EXPECT_TRUE(SimulatedAir::Advertised().empty());
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  ASSERT_TRUE(WaitAdvertising());
  EXPECT_EQ(AdvertisedNotifyValue(), 1);
}

TEST_F(BleTest, StopWhileWaitingNeverAdvertises) {
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOff);
  RecordingBroadcaster b;
  b.broadcaster.Start(std::make_unique<ble::NotifyPacket>(1));
  b.broadcaster.Stop();
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  ASSERT_TRUE(testsupport::WaitFor([] { return ble_test::LogHas("Peripheral manager state updated: 5"); }));
  ASSERT_TRUE(SimulatedAir::WaitIdle());
  EXPECT_TRUE(SimulatedAir::Advertised().empty());
  EXPECT_FALSE(ble_test::LogHas("start to advertising"));
}

TEST_F(BleTest, StopWhenIdleIsLoggedAndStopEndsAdvertising) {
  RecordingBroadcaster b;
  b.broadcaster.Stop();
  EXPECT_TRUE(ble_test::LogHas("Stop advertising, but not advertising"));
  b.broadcaster.Start(std::make_unique<ble::NotifyPacket>(1));
  ASSERT_TRUE(WaitAdvertising());
  b.broadcaster.Stop();
  EXPECT_TRUE(SimulatedAir::Advertised().empty());
  EXPECT_EQ(testsupport::GrepOwnLog("Stop advertising").size(), 2u);
}

TEST_F(BleTest, SecondStartReplacesTheAdvertisement) {
  RecordingBroadcaster b;
  b.broadcaster.Start(std::make_unique<ble::NotifyPacket>(1));
  ASSERT_TRUE(WaitAdvertising());
  b.broadcaster.Start(std::make_unique<ble::NotifyPacket>(7));
  ASSERT_TRUE(testsupport::WaitFor([] { return AdvertisedNotifyValue() == 7; }));
  EXPECT_EQ(SimulatedAir::Advertised().size(), 1u);
}

TEST_F(BleTest, NothingToAdvertise) {
  ble::Publisher publisher;
  publisher.Start({0x82, 0x73});
  EXPECT_TRUE(ble_test::LogHas("advertisement_data.size() <= serviceIdSize"));
  // A record without a BSSID serializes to nothing: not sent.
  RecordingBroadcaster b;
  b.broadcaster.Start(std::make_unique<ble::KvDiscoveryPacket>(ble::KvDiscoveryInfo()));
  ASSERT_TRUE(SimulatedAir::WaitIdle());
  EXPECT_TRUE(SimulatedAir::Advertised().empty());
  EXPECT_FALSE(ble_test::LogHas("publish data"));
}

}  // namespace
