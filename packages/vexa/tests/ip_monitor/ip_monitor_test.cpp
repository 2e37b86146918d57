// IpMonitor over the simulated address source.
#include "vexa/modules/ip_monitor/unix/ip_monitor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/interface_addresses.h"
#include "set_recorder.h"
#include "testsupport/log_file.h"

namespace {

using platform::AddressEvent;
using platform::InterfaceAddress;
using Set = IpMonitor::Addresses;

using Recorder = ip_monitor_test::SetRecorder;

class IpMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src().SetOpenFails(false);
    src().Set({{"eth0", "198.51.100.1", true}});
  }
  static platform::SimulatedAddresses& src() { return platform::SimulatedAddressSource(); }
  static std::shared_ptr<platform::InterfaceAddresses> Sim() { return platform::MakeInterfaceAddresses("simulated"); }
};

TEST_F(IpMonitorTest, DefaultSourceIsSimulatedInTests) {
  Recorder rec;
  IpMonitor m(rec.Callback());
  EXPECT_EQ(rec.Count(), 1u);
  EXPECT_EQ(rec.WaitFor(1), (Set{{"eth0", "198.51.100.1"}}));
}

TEST_F(IpMonitorTest, FirstSetIsFilteredAndArrivesBeforeConstructorReturns) {
  src().Set({{"eth0", "10.0.0.1", true},
             {"eth0", "10.0.0.2", true},
             {"lo", "10.1.1.1", true},
             {"lo0", "10.1.1.2", true},
             {"eth1", "127.0.0.5", true},
             {"eth2", "169.254.1.1", true},
             {"eth3", "192.0.2.1", false},
             {"lo1", "203.0.113.9", true}});
  Recorder rec;
  IpMonitor m(rec.Callback(), Sim());
  ASSERT_EQ(rec.Count(), 1u);
  EXPECT_EQ(rec.WaitFor(1), (Set{{"eth0", "10.0.0.2"}, {"lo1", "203.0.113.9"}}));
}

TEST_F(IpMonitorTest, EmptyCallbackStartsNoThread) {
  int before = src().ListCount();
  { IpMonitor m(nullptr, Sim()); }
  EXPECT_EQ(src().ListCount(), before);
  EXPECT_TRUE(testsupport::GrepOwnLog("Ip monitor running").empty());
}

TEST_F(IpMonitorTest, EventsReportOnlyChangedSets) {
  Recorder rec;
  IpMonitor m(rec.Callback(), Sim());
  rec.WaitFor(1);

  // Added address: the whole new set.
  src().Set({{"eth0", "198.51.100.1", true}, {"eth1", "203.0.113.7", true}});
  src().Announce(AddressEvent::kChanged);
  EXPECT_EQ(rec.WaitFor(2), (Set{{"eth0", "198.51.100.1"}, {"eth1", "203.0.113.7"}}));

  // Loopback address added: filtered set unchanged, no callback.
  src().Set({{"eth0", "198.51.100.1", true}, {"eth1", "203.0.113.7", true}, {"eth5", "127.0.0.9", true}});
  int before = src().ListCount();
  src().Announce(AddressEvent::kChanged);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (src().ListCount() == before && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Another kind of event triggers no re-read.
  src().Set({{"eth0", "198.51.100.1", true}});
  int lists = src().ListCount();
  src().Announce(AddressEvent::kOther);

  // Removing everything reports the empty set, and it is the third report.
  src().Set({});
  src().Announce(AddressEvent::kChanged);
  EXPECT_EQ(rec.WaitFor(3), Set{});
  EXPECT_EQ(src().ListCount(), lists + 1);
  EXPECT_EQ(rec.Count(), 3u);
}

TEST_F(IpMonitorTest, DestroyWhileWaitingReturnsAtOnce) {
  auto start = std::chrono::steady_clock::now();
  {
    Recorder rec;
    IpMonitor m(rec.Callback(), Sim());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(testsupport::GrepOwnLog("Ip monitor running").size(), 1u);
  size_t shutdowns = 0;
  for (const auto& line : testsupport::ReadOwnLog()) {
    if (line.size() >= 8 && line.compare(line.size() - 8, 8, "shutdown") == 0) ++shutdowns;
  }
  EXPECT_EQ(shutdowns, 2u);
  EXPECT_EQ(testsupport::GrepOwnLog("Ip monitor exit").size(), 1u);
}

TEST_F(IpMonitorTest, WithoutEventStreamPollsAndStillStopsAtOnce) {
  src().SetOpenFails(true);
  Recorder rec;
  auto start = std::chrono::steady_clock::now();
  {
    IpMonitor m(rec.Callback(), Sim(), std::chrono::milliseconds(20));
    rec.WaitFor(1);
    src().Set({{"eth7", "203.0.113.1", true}});
    EXPECT_EQ(rec.WaitFor(2), (Set{{"eth7", "203.0.113.1"}}));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(testsupport::GrepOwnLog("Ip monitor exit").size(), 1u);
}

TEST_F(IpMonitorTest, DefaultPollPeriodIsStoppedPromptly) {
  src().SetOpenFails(true);
  auto start = std::chrono::steady_clock::now();
  { IpMonitor m([](const Set&) {}, Sim()); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

}  // namespace
