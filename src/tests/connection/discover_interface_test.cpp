// What every discover way promises: its bit, Init, a harmless Stop, and the
// listener it holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "beacon_peer/panel.h"
#include "connection/discover/beacon_discover/beacon_discover.h"
#include "connection/discover/ble_discover/ble_discover.h"
#include "connection/discover/mdns_discover/mdns_discover.h"
#include "connection/discover/ultrasound_discover/ultrasound_discover.h"
#include "discover_test_support.h"

namespace {

using connection::IDiscover;

struct WayCase {
  const char* name;
  std::function<std::unique_ptr<IDiscover>()> make;
  uint32_t bit;
};

const WayCase kWays[] = {
    {"mdns", [] { return std::make_unique<connection::MdnsDiscover>(); }, 1},
    {"beacon", [] { return std::make_unique<connection::BeaconDiscover>(); }, 2},
    {"ble", [] { return std::make_unique<connection::BleDiscover>(); }, 4},
    {"ultrasound", [] { return std::make_unique<connection::UltraSoundDiscover>(); }, 8},
};

TEST(DiscoverInterfaceTest, BitInitStopAndListener) {
  beacon_peer::SimulatedWifiScope wifi;
  for (const auto& c : kWays) {
    SCOPED_TRACE(c.name);
    auto way = c.make();
    EXPECT_EQ(static_cast<uint32_t>(way->way), c.bit);
    EXPECT_EQ(way->Init(), 0);

    auto first = std::make_shared<distest::RecordingListener>();
    std::weak_ptr<distest::RecordingListener> first_weak = first;
    way->SetDiscoverListener(first);
    first.reset();
    ASSERT_FALSE(first_weak.expired()) << "the way holds its listener";
    auto second = std::make_shared<distest::RecordingListener>();
    way->SetDiscoverListener(second);
    EXPECT_TRUE(first_weak.expired()) << "a second listener releases the first";
    EXPECT_EQ(way->listener, second);

    // Never started: Stop (twice) is harmless and reports nothing.
    EXPECT_EQ(way->Stop(), 0);
    EXPECT_EQ(way->Stop(), 0);
    way.reset();
    EXPECT_EQ(second->Count(), 0u);
    EXPECT_EQ(second->Notices(), 0);
  }
}

}  // namespace
