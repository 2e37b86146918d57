#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ble_peer/ble_panel.h"
#include "ble_sdk/agent/discovery_info_agent.h"
#include "ble_test_support.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "testsupport/child_process.h"
#include "testsupport/wait.h"
#include "tracyplus/persisted_names.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

namespace {

using namespace std::chrono_literals;
using ble_test::BleTest;
using ble_test::RecordingListener;
using platform::ble::SimulatedAir;

class BleAgentTest : public BleTest {
 protected:
  void SetUp() override {
    BleTest::SetUp();
    listener = std::make_shared<RecordingListener>();
    agent = std::make_unique<ble::DeviceDiscoveryAgent>();
  }
  void TearDown() override {
    agent.reset();
    BleTest::TearDown();
  }

  // Scans and waits until the radio scans (a first panel is heard).
  void ScanAndWait() {
    const size_t start = listener->Count();
    agent->Scan(listener);
    ASSERT_TRUE(testsupport::WaitFor([&] {
      SimulatedAir::Inject(ble_test::PanelAdvertisement(ble_test::SampleInfo(0xEE), -90));
      Flush();
      const auto after = EventsFrom(start);
      return std::find(after.begin(), after.end(), "R 0A:1B:EE -90") != after.end();
    }));
  }
  // Every advertisement sent so far has reached the listener.
  void Flush() {
    ASSERT_TRUE(SimulatedAir::WaitIdle());
    agent->SetLostTimeout(lost_timeout);  // runs on the agent's thread, behind the queued updates
  }
  void Hear(const ble::KvDiscoveryInfo& info, int rssi) {
    SimulatedAir::Inject(ble_test::PanelAdvertisement(info, rssi));
    Flush();
  }
  // Events after the first n.
  std::vector<std::string> EventsFrom(size_t n) {
    auto all = listener->Events();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end());
  }

  std::chrono::milliseconds lost_timeout{0};
  std::shared_ptr<RecordingListener> listener;
  std::unique_ptr<ble::DeviceDiscoveryAgent> agent;
};

TEST_F(BleAgentTest, FirstAdvertisementIsDiscoveredThenItsRawRssi) {
  ScanAndWait();
  const size_t start = listener->Count();
  const auto info = ble_test::SampleInfo();
  Hear(info, -63);
  EXPECT_EQ(EventsFrom(start), (std::vector<std::string>{ble_test::Discovered(info), "R 0A:1B:2C -63"}));
  Hear(info, -63);
  EXPECT_EQ(listener->Count(), start + 2);
}

struct RssiCase {
  const char* name;
  std::vector<int> samples;
  std::vector<std::string> updates;
};

void PrintTo(const RssiCase& c, std::ostream* os) { *os << c.name; }

class BleRssiTest : public BleAgentTest, public ::testing::WithParamInterface<RssiCase> {};

TEST_P(BleRssiTest, ReportsTheMedianOfTheLastFive) {
  ScanAndWait();
  const size_t start = listener->Count();
  for (int rssi : GetParam().samples) Hear(ble_test::SampleInfo(), rssi);
  std::vector<std::string> updates;
  for (const auto& e : EventsFrom(start)) {
    if (e.rfind("R ", 0) == 0) updates.push_back(e);
  }
  EXPECT_EQ(updates, GetParam().updates);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, BleRssiTest,
    ::testing::Values(RssiCase{"TwoGiveTheUpperMiddle", {-60, -70}, {"R 0A:1B:2C -60"}},
                      RssiCase{"ThreeGiveTheMiddle", {-60, -70, -80}, {"R 0A:1B:2C -60", "R 0A:1B:2C -70"}},
                      // With the first sample still in the window the median would stay -60.
                      RssiCase{"SixthDropsTheFirst",
                               {-60, -60, -60, -90, -90, -90},
                               {"R 0A:1B:2C -60", "R 0A:1B:2C -90"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BleAgentTest, ChangedRecordIsDiscoveredAgain) {
  ScanAndWait();
  auto info = ble_test::SampleInfo();
  Hear(info, -50);
  const size_t start = listener->Count();
  info.vexa_port = 7384;
  Hear(info, -50);
  info.ap_enable = true;
  info.ap_channel = 6;
  Hear(info, -50);
  auto same_port = info;
  Hear(same_port, -50);
  EXPECT_EQ(EventsFrom(start), (std::vector<std::string>{"D 0A:1B:2C port=7384 ch=255", "D 0A:1B:2C port=7384 ch=6"}));
}

TEST_F(BleAgentTest, SilentPanelIsLostAndFoundAgain) {
  lost_timeout = 150ms;
  agent->SetLostTimeout(lost_timeout);
  ScanAndWait();
  const auto info = ble_test::SampleInfo();
  Hear(info, -55);
  ASSERT_TRUE(listener->WaitFor("L 0A:1B:2C"));
  const size_t start = listener->Count();
  Hear(info, -55);
  const auto after = EventsFrom(start);
  EXPECT_NE(std::find(after.begin(), after.end(), ble_test::Discovered(info)), after.end());
}

TEST_F(BleAgentTest, PanelHeardAgainAndAgainIsNotLost) {
  lost_timeout = 1000ms * testsupport::SlowBuildFactor();
  agent->SetLostTimeout(lost_timeout);
  ScanAndWait();
  const auto info = ble_test::SampleInfo();
  // Advertises every 20 ms for well over the timeout; another panel heard
  // once shows that the timeout has passed meanwhile.
  Hear(ble_test::SampleInfo(0x01), -70);
  ble_peer::BlePanel panel(info, -55);
  SimulatedAir::SetRepeatInterval(20ms);
  panel.Start();
  ASSERT_TRUE(listener->WaitFor("L 0A:1B:01"));
  EXPECT_TRUE(listener->Has(ble_test::Discovered(info)));
  EXPECT_FALSE(listener->Has("L 0A:1B:2C"));
}

TEST_F(BleAgentTest, TimeoutZeroNeverLoses) {
  ScanAndWait();
  Hear(ble_test::SampleInfo(0x01), -70);  // heard with the timeout at 0
  lost_timeout = 50ms;
  agent->SetLostTimeout(lost_timeout);
  Hear(ble_test::SampleInfo(0x02), -70);  // heard with 50 ms
  ASSERT_TRUE(listener->WaitFor("L 0A:1B:02"));
  Flush();
  EXPECT_FALSE(listener->Has("L 0A:1B:01"));
}

TEST_F(BleAgentTest, StopScanThenScanDiscoversEverythingAgain) {
  agent->StopScan();  // idle: nothing happens
  EXPECT_EQ(listener->Count(), 0u);
  ScanAndWait();
  const auto info = ble_test::SampleInfo();
  Hear(info, -50);
  agent->StopScan();
  SimulatedAir::Inject(ble_test::PanelAdvertisement(info, -40));
  Flush();
  const size_t stopped = listener->Count();
  EXPECT_TRUE(listener->Has(ble_test::Discovered(info)));
  ScanAndWait();
  Hear(info, -50);
  const auto after = EventsFrom(stopped);
  EXPECT_NE(std::find(after.begin(), after.end(), ble_test::Discovered(info)), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "D 0A:1B:EE port=7383 ch=255"), after.end());
}

TEST_F(BleAgentTest, RadioErrorIsReportedOnceThenIdle) {
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOff);
  agent->Scan(listener);
  ASSERT_TRUE(listener->WaitFor("E 2"));
  platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  Flush();
  Hear(ble_test::SampleInfo(), -50);
  EXPECT_EQ(listener->Events(), std::vector<std::string>{"E 2"});
}

TEST_F(BleAgentTest, DestroyingWhileScanningStopsEverything) {
  ScanAndWait();
  ble_peer::BlePanel panel(ble_test::SampleInfo(), -50);
  SimulatedAir::SetRepeatInterval(5ms);
  panel.Start();
  ASSERT_TRUE(listener->WaitFor(ble_test::Discovered(ble_test::SampleInfo())));
  agent.reset();
  const size_t after = listener->Count();
  EXPECT_TRUE(ble_test::LogHas("~DeviceDiscoveryAgentImpl"));
  EXPECT_TRUE(ble_test::LogHas("Stop scan"));
  SimulatedAir::Inject(ble_test::PanelAdvertisement(ble_test::SampleInfo(0x44), -50));
  ASSERT_TRUE(SimulatedAir::WaitIdle());
  EXPECT_EQ(listener->Count(), after);
  EXPECT_EQ(listener.use_count(), 1);  // the agent let go of it
}

TEST_F(BleTest, ProfilerPlotsEachPanelUnderOnePersistentName) {
  const std::string trace = ::testing::TempDir() + "ble_agent_trace.json";
  auto result = testsupport::RunInChild({}, [&] {
    tracyplus::StartupTracy();
    auto listener = std::make_shared<RecordingListener>();
    ble::DeviceDiscoveryAgent agent;
    const uint32_t before = tracyplus::PersistedNameCount();
    agent.Scan(listener);
    auto settle = [&] {
      SimulatedAir::WaitIdle();
      agent.SetLostTimeout(0ms);
    };
    // Heard many times (until the scan runs, then some more); another panel once.
    if (!testsupport::WaitFor([&] {
          SimulatedAir::Inject(ble_test::PanelAdvertisement(ble_test::SampleInfo(0x2C), -50));
          settle();
          return listener->Has("R 0A:1B:2C -50");
        })) {
      throw std::runtime_error("not heard");
    }
    for (int i = 0; i < 3; ++i) SimulatedAir::Inject(ble_test::PanelAdvertisement(ble_test::SampleInfo(0x2C), -50));
    SimulatedAir::Inject(ble_test::PanelAdvertisement(ble_test::SampleInfo(0x2D), -60));
    settle();
    if (!listener->Has("R 0A:1B:2D -60")) throw std::runtime_error("second panel not heard");
    if (tracyplus::PersistedNameCount() - before != 2) throw std::runtime_error("names not persisted once each");
    if (!tracyplus::profiler::WriteTrace(trace)) throw std::runtime_error("no trace");
  });
  ASSERT_TRUE(result.Ok()) << result.err;
  std::ifstream file(trace);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ble-0A:1B:2C"), std::string::npos);
  EXPECT_NE(text.find("ble-0A:1B:2D"), std::string::npos);
  EXPECT_NE(text.find("code:***"), std::string::npos);
  std::remove(trace.c_str());
}

}  // namespace
