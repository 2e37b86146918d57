#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "ble_sdk/observer/observer.h"
#include "ble_sdk/protocol/base64.h"
#include "ble_sdk/protocol/cipher.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "ble_sdk/protocol/notify_packet.h"
#include "ble_test_support.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "testsupport/wait.h"

namespace {

using ble_test::BleTest;
using platform::ble::SimulatedAir;
using Bytes = std::vector<uint8_t>;

struct Heard {
  ble::KvDiscoveryInfo info;
  int rssi;
};

// An observer over the default watcher, recording discovery packets and errors.
class RecordingObserver {
 public:
  RecordingObserver() {
    observer.Register<ble::KvDiscoveryPacket>([this](const ble::KvDiscoveryPacket& packet, int rssi) {
      std::lock_guard<std::mutex> lock(mutex);
      heard.push_back({packet.GetInfo(), rssi});
    });
    observer.SetErrorHandler([this](ble::ErrorCode code) {
      std::lock_guard<std::mutex> lock(mutex);
      errors.push_back(code);
    });
  }
  size_t HeardCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return heard.size();
  }
  std::vector<ble::ErrorCode> Errors() {
    std::lock_guard<std::mutex> lock(mutex);
    return errors;
  }

  std::mutex mutex;
  std::vector<Heard> heard;
  std::vector<ble::ErrorCode> errors;
  ble::Observer observer;
};

// Every delegate call of the radio has run (and with it the handlers).
void Settle() { ASSERT_TRUE(SimulatedAir::WaitIdle()); }

// Scanning has begun once an advertisement gets through.
bool WaitScanning(RecordingObserver& o, const ble::KvDiscoveryInfo& info) {
  return testsupport::WaitFor([&] {
    SimulatedAir::Inject(ble_test::PanelAdvertisement(info, -99));
    SimulatedAir::WaitIdle();
    return o.HeardCount() > 0;
  });
}

TEST_F(BleTest, ServiceDataReachesTheDiscoveryHandlerDecrypted) {
  RecordingObserver o;
  o.observer.Start();
  const ble::KvDiscoveryInfo info = ble_test::SampleInfo();
  ASSERT_TRUE(WaitScanning(o, info));
  SimulatedAir::Inject(ble_test::PanelAdvertisement(info, -61));
  Settle();
  std::lock_guard<std::mutex> lock(o.mutex);
  EXPECT_EQ(o.heard.back().info, ble_test::AsReceived(info));
  EXPECT_EQ(o.heard.back().rssi, -61);
  EXPECT_TRUE(o.errors.empty());
}

struct DroppedCase {
  const char* name;
  platform::ble::Advertisement (*make)();
};

void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }

class BleDroppedTest : public BleTest, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(BleDroppedTest, ReachesNoHandler) {
  RecordingObserver o;
  o.observer.Start();
  ASSERT_TRUE(WaitScanning(o, ble_test::SampleInfo()));
  const size_t before = o.HeardCount();
  SimulatedAir::Inject(GetParam().make());
  Settle();
  EXPECT_EQ(o.HeardCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Advertisements, BleDroppedTest,
    ::testing::Values(
        DroppedCase{"UnregisteredId",
                    [] {
                      auto adv = ble_test::PanelAdvertisement(ble_test::SampleInfo(), -50);
                      adv.service_data[0x7382][0] = 0x02;
                      return adv;
                    }},
        DroppedCase{"UuidWithoutServiceData",
                    [] {
                      platform::ble::Advertisement adv;
                      adv.service_uuids = {0x7382};
                      adv.local_name = "AhM";
                      return adv;
                    }},
        DroppedCase{"OtherService",
                    [] {
                      platform::ble::Advertisement adv;
                      adv.service_uuids = {0x180F};
                      adv.service_data[0x180F] = ble_test::PanelAdvertisement(ble_test::SampleInfo(), -50)
                                                     .service_data[0x7382];
                      return adv;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BleTest, WrongLengthIsPassedOnAsADefaultRecord) {
  RecordingObserver o;
  o.observer.Start();
  ASSERT_TRUE(WaitScanning(o, ble_test::SampleInfo()));
  SimulatedAir::Inject(ble_test::ServiceDataAdvertisement({0x03, 1, 2, 3, 4, 5}, -70));
  Settle();
  std::lock_guard<std::mutex> lock(o.mutex);
  EXPECT_EQ(o.heard.back().info, ble::KvDiscoveryInfo());
  EXPECT_EQ(o.heard.back().rssi, -70);
}

// A watcher that hands its handlers to the test.
class CapturingWatcher : public ble::IWatcher {
 public:
  struct Handlers {
    std::function<void(const Bytes&, int)> service_data;
    std::function<void(const std::string&, const Bytes&, int)> local_name;
  };
  explicit CapturingWatcher(Handlers* handlers) : handlers_(handlers) {}
  void Start() override {}
  void Stop() override {}
  void SetServiceDataHandler(std::function<void(const Bytes&, int)> h) override { handlers_->service_data = h; }
  void SetLocalNameHandler(std::function<void(const std::string&, const Bytes&, int)> h) override {
    handlers_->local_name = h;
  }
  void SetErrorHandler(std::function<void(ble::ErrorCode)>) override {}

 private:
  Handlers* handlers_;
};

TEST_F(BleTest, LocalNameIsDecodedLikeServiceData) {
  CapturingWatcher::Handlers handlers;
  ble::Observer observer(std::make_unique<CapturingWatcher>(&handlers));
  std::vector<Heard> heard;
  std::vector<uint8_t> notified;
  observer.Register<ble::KvDiscoveryPacket>(
      [&](const ble::KvDiscoveryPacket& p, int rssi) { heard.push_back({p.GetInfo(), rssi}); });
  observer.Register<ble::NotifyPacket>([&](const ble::NotifyPacket& p, int) { notified.push_back(p.value()); });
  ASSERT_TRUE(handlers.local_name && handlers.service_data);

  const ble::KvDiscoveryInfo info = ble_test::SampleInfo(0x77);
  const Bytes service_data = ble_test::PanelAdvertisement(info, 0).service_data[0x7382];
  handlers.local_name(ble::Base64Encode(service_data, false), {0x82, 0x73}, -48);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].info, ble_test::AsReceived(info));
  EXPECT_EQ(heard[0].rssi, -48);

  // Missing parts give empty data; a wrong UUID fails the header.
  handlers.local_name("", {0x82, 0x73}, -48);
  handlers.local_name(ble::Base64Encode(service_data, false), {}, -48);
  handlers.local_name(ble::Base64Encode(service_data, false), {0x73, 0x82}, -48);
  handlers.service_data({}, -48);
  EXPECT_EQ(heard.size(), 1u);

  ble::Encryptor encryptor;
  Bytes notify{0x82, 0x73, 0x02};
  const Bytes sealed = encryptor.Encrypt({1});
  notify.insert(notify.end(), sealed.begin(), sealed.end());
  handlers.service_data(notify, -30);
  EXPECT_EQ(notified, Bytes{1});
}

TEST_F(BleTest, StartWhilePoweredOffReportsAndScansOnceSwitchedOn) {
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOff);
  RecordingObserver o;
  o.observer.Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return !o.Errors().empty(); }));
  EXPECT_EQ(o.Errors().front(), ble::ErrorCode::kPoweredOff);
  EXPECT_TRUE(ble_test::LogHas("ble observer error occurred: PoweredOff"));
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  ASSERT_TRUE(WaitScanning(o, ble_test::SampleInfo()));
  EXPECT_EQ(o.Errors().size(), 1u);
}

struct StateCase {
  const char* name;
  std::optional<platform::ble::ManagerState> override_state;
  platform::BluetoothPower power;
  ble::ErrorCode error;
  const char* text;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class BleStateTest : public BleTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(BleStateTest, UnusableRadioIsReported) {
  SimulatedAir::SetStateOverride(GetParam().override_state);
  platform::SetSimulatedBluetoothPower(GetParam().power);
  RecordingObserver o;
  o.observer.Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return !o.Errors().empty(); }));
  EXPECT_EQ(o.Errors().front(), GetParam().error);
  EXPECT_TRUE(ble_test::LogHas(std::string("ble observer error occurred: ") + GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    States, BleStateTest,
    ::testing::Values(
        StateCase{"Unknown", platform::ble::ManagerState::kUnknown, platform::BluetoothPower::kOn,
                  ble::ErrorCode::kUnknown, "Unknow"},
        StateCase{"Resetting", platform::ble::ManagerState::kResetting, platform::BluetoothPower::kOn,
                  ble::ErrorCode::kNoBluetoothAdapter, "NoBluetoothAdapter"},
        StateCase{"Unauthorized", platform::ble::ManagerState::kUnauthorized, platform::BluetoothPower::kOn,
                  ble::ErrorCode::kMissingPermissions, "MissingPermissions"},
        StateCase{"NoController", std::nullopt, platform::BluetoothPower::kNoController,
                  ble::ErrorCode::kNoSupported, "NoSupported"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BleTest, StopBeforeTheFirstStateReportStartsNothing) {
  RecordingObserver o;
  SimulatedAir::SetDispatchHeld(true);
  o.observer.Start();
  o.observer.Stop();
  SimulatedAir::SetDispatchHeld(false);
  Settle();
  ASSERT_TRUE(testsupport::WaitFor([] { return ble_test::LogHas("Central manager state updated: 5"); }));
  SimulatedAir::Inject(ble_test::PanelAdvertisement(ble_test::SampleInfo(), -50));
  Settle();
  EXPECT_EQ(o.HeardCount(), 0u);
  EXPECT_FALSE(ble_test::LogHas("start to can"));
}

TEST_F(BleTest, StopWhenNotScanningIsLogged) {
  RecordingObserver o;
  o.observer.Stop();
  EXPECT_TRUE(ble_test::LogHas("Stop scan, but not scanning"));
  o.observer.Start();
  ASSERT_TRUE(WaitScanning(o, ble_test::SampleInfo()));
  o.observer.Stop();
  EXPECT_TRUE(ble_test::LogHas("Stop scan"));
  const size_t before = o.HeardCount();
  SimulatedAir::Inject(ble_test::PanelAdvertisement(ble_test::SampleInfo(), -50));
  Settle();
  EXPECT_EQ(o.HeardCount(), before);
}

// Callbacks arrive on several dispatch threads at once; each payload must
// still decrypt whole (the thread sanitizer checks the cipher is not shared).
TEST_F(BleTest, OverlappingCallbacksDecryptEachPayload) {
  RecordingObserver o;
  o.observer.Start();
  ASSERT_TRUE(WaitScanning(o, ble_test::SampleInfo(0)));
  const size_t before = o.HeardCount();
  constexpr int kPerThread = 100;
  std::vector<std::thread> senders;
  for (int t = 1; t <= 3; ++t) {
    senders.emplace_back([t] {
      const auto adv = ble_test::PanelAdvertisement(ble_test::SampleInfo(static_cast<uint8_t>(t)), -40 - t);
      for (int i = 0; i < kPerThread; ++i) SimulatedAir::Inject(adv);
    });
  }
  for (auto& s : senders) s.join();
  Settle();
  std::lock_guard<std::mutex> lock(o.mutex);
  ASSERT_EQ(o.heard.size(), before + 3 * kPerThread);
  for (size_t i = before; i < o.heard.size(); ++i) {
    const int t = -40 - o.heard[i].rssi;
    EXPECT_EQ(o.heard[i].info, ble_test::AsReceived(ble_test::SampleInfo(static_cast<uint8_t>(t))));
  }
}

}  // namespace
