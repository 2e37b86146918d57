#include <gtest/gtest.h>
#include <sys/stat.h>

#include <mutex>
#include <stdexcept>
#include <string>

#include "ble_peer/ble_panel.h"
#include "ble_peer/notify_observer.h"
#include "ble_sdk/broadcaster/broadcaster.h"
#include "ble_sdk/observer/observer.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "ble_sdk/protocol/notify_packet.h"
#include "ble_test_support.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

using ble_test::BleTest;
using testsupport::EnvGuard;

constexpr const char* kUse = "PLATFORM_USE_SHARED_AIR_BLE_RADIO";
constexpr const char* kDir = "PLATFORM_BLE_AIR_DIR";

// A panel in a child process and the client in this one share one air: the
// panel's record reaches this observer, this process's notify reaches the
// child's observer.
TEST_F(BleTest, SharedAirJoinsTwoProcesses) {
  testsupport::TempDir temp("ble-air");
  const std::string dir = temp.path() + "/air";
  const ble::KvDiscoveryInfo info = ble_test::SampleInfo(0x5A);
  // The child is forked before this process starts any thread of its own.
  testsupport::ChildProcess child({{kUse, "1"}, {kDir, dir}}, [&] {
    ble_peer::BlePanel panel(info, -44);
    panel.Start();
    ble_peer::NotifyObserver notify;
    notify.Start();
    if (!testsupport::WaitFor([&] { return !notify.Values().empty(); }, std::chrono::seconds(60))) {
      throw std::runtime_error("no notify packet heard");
    }
    if (notify.Values().front() != 1) throw std::runtime_error("wrong notify value");
  });

  EnvGuard use(kUse, "1");
  EnvGuard folder(kDir, dir);
  std::mutex mutex;
  std::vector<std::pair<ble::KvDiscoveryInfo, int>> heard;
  ble::Observer observer;
  observer.Register<ble::KvDiscoveryPacket>([&](const ble::KvDiscoveryPacket& p, int rssi) {
    std::lock_guard<std::mutex> lock(mutex);
    heard.emplace_back(p.GetInfo(), rssi);
  });
  observer.Start();
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !heard.empty();
      },
      std::chrono::seconds(60)));
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(heard.front().first, ble_test::AsReceived(info));
    EXPECT_EQ(heard.front().second, -44);
  }
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ble::Broadcaster broadcaster;
  broadcaster.Start(std::make_unique<ble::NotifyPacket>(1));
  const auto& result = child.Wait();
  EXPECT_TRUE(result.Ok()) << result.err;
}

TEST_F(BleTest, SharedAirWithoutAFolderHandsOverToTheSimulatedAir) {
  EnvGuard use(kUse, "1");
  EnvGuard folder(kDir, std::nullopt);
  EXPECT_EQ(platform::ble::CurrentAir()->Name(), "simulated");
  EnvGuard forced_off(kUse, std::nullopt);
  EXPECT_EQ(platform::ble::CurrentAir()->Name(), "simulated");
}

TEST(BleSharedAirDatagramTest, DecodesOnlyWholeDatagrams) {
  platform::ble::Advertisement adv;
  adv.service_uuids = {0x7382, 0x180F};
  adv.local_name = "AhM";
  adv.service_data[0x7382] = {0x03, 1, 2, 3};
  adv.rssi = -71;
  const auto datagram = platform::ble::EncodeAirDatagram(adv);
  const auto back = platform::ble::DecodeAirDatagram(datagram.data(), datagram.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, adv);
  for (size_t cut = 0; cut < datagram.size(); ++cut) {
    EXPECT_FALSE(platform::ble::DecodeAirDatagram(datagram.data(), cut)) << cut;
  }
  auto longer = datagram;
  longer.push_back(0);
  EXPECT_FALSE(platform::ble::DecodeAirDatagram(longer.data(), longer.size()));
  auto wrong = datagram;
  wrong[0] = 'X';
  EXPECT_FALSE(platform::ble::DecodeAirDatagram(wrong.data(), wrong.size()));
}

}  // namespace
