// IPMonitor over the simulated address source.
#include "mac/ip_monitor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/net/interface_addresses.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "testsupport/param_names.h"

namespace {

using platform::AddressChange;

struct ValidityCase {
  const char* interface_name;
  const char* ip;
  bool valid;
};

void PrintTo(const ValidityCase& c, std::ostream* os) { *os << c.interface_name << " " << c.ip; }

class IpIsValidTest : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(IpIsValidTest, OnlyEn0WithoutLinkLocalOrLoopback) {
  IPMonitor monitor;
  EXPECT_EQ(monitor.ipIsValid(GetParam().interface_name, GetParam().ip), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Addresses, IpIsValidTest,
                         ::testing::Values(ValidityCase{"en0", "169.254.10.3", false},
                                           ValidityCase{"en0", "127.0.0.1", false},
                                           ValidityCase{"en0", "10.0.0.5", true},
                                           ValidityCase{"en0", "0.0.0.0", true},
                                           ValidityCase{"en1", "10.0.0.5", false},
                                           ValidityCase{"en00", "10.0.0.5", false}), testsupport::PrintedName());

TEST(IpIsValidShort, EmptyTextIsNeverValidOtherTextsAskForEn0) {
  IPMonitor monitor;
  EXPECT_FALSE(monitor.ipIsValid(""));
  EXPECT_TRUE(monitor.ipIsValid("10.0.0.5"));
  EXPECT_FALSE(monitor.ipIsValid("169.254.1.1"));
}

class IpMonitorSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src().SetOpenFails(false);
    src().Set({});
  }
  void TearDown() override { src().SetOpenFails(false); }
  static platform::SimulatedAddresses& src() { return platform::SimulatedAddressSource(); }
};

struct FetchCase {
  std::vector<platform::InterfaceAddress> table;
  const char* expected;
  const char* error_line;  // empty: none
};

void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.expected << " / " << c.error_line; }

class FetchAddressTest : public IpMonitorSimTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchAddressTest, ReadsEn0AndLogsWhyNot) {
  src().Set(GetParam().table);
  IPMonitor monitor;
  EXPECT_EQ(monitor.fetchAddress(), GetParam().expected);
  const std::string error_line = GetParam().error_line;
  const auto errors = testsupport::GrepOwnLog("-[IPMonitor fetchAddress]");
  if (error_line.empty()) {
    EXPECT_TRUE(errors.empty());
  } else {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(error_line), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("NetworkConfiguration"), std::string::npos) << errors[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FetchAddressTest,
    ::testing::Values(FetchCase{{{"eth0", "192.0.2.1", true}, {"en0", "10.0.0.5", true}}, "10.0.0.5", ""},
                      FetchCase{{{"en0", "169.254.10.3", true}}, "", "Address(169.254.10.3) not invalid"},
                      FetchCase{{{"en1", "10.0.0.5", true}}, "", "Error(19) when ioctl SIOCGIFCONF"},
                      FetchCase{{{"en0", "", true}}, "", "Error(99) when ioctl SIOCGIFCONF"}),
                      testsupport::PrintedName());

// Records block calls with the thread they ran on.
struct BlockLog {
  struct Call {
    std::string ip;
    bool ipv6;
    std::thread::id thread;
  };
  IPMonitor::MonitorBlock Block() {
    return [this](const std::string& ip, bool ipv6) {
      std::lock_guard<std::mutex> lock(mutex);
      calls.push_back({ip, ipv6, std::this_thread::get_id()});
    };
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls.size();
  }
  Call At(size_t i) {
    std::lock_guard<std::mutex> lock(mutex);
    return calls.at(i);
  }
  std::mutex mutex;
  std::vector<Call> calls;
};

TEST_F(IpMonitorSimTest, BlockGetsEn0AndTheFamilyOfTheFirstAddressChange) {
  src().Set({{"en0", "10.0.0.5", true}});
  BlockLog log;
  IPMonitor monitor;
  ASSERT_TRUE(monitor.startWithBlock(log.Block()));
  src().AnnounceChanges({AddressChange::kIpv4});
  src().AnnounceChanges({AddressChange::kLink});                          // interface only: nothing
  src().AnnounceChanges({});                                              // no keys: nothing
  src().AnnounceChanges({AddressChange::kLink, AddressChange::kIpv6, AddressChange::kIpv4});
  src().Announce(platform::AddressEvent::kChanged);                       // the old stream's change: IPv4
  ASSERT_TRUE(testsupport::WaitFor([&] { return log.Count() >= 3; }));
  monitor.stop();
  ASSERT_EQ(log.Count(), 3u);
  EXPECT_EQ(log.At(0).ip, "10.0.0.5");
  EXPECT_FALSE(log.At(0).ipv6);
  EXPECT_TRUE(log.At(1).ipv6);
  EXPECT_FALSE(log.At(2).ipv6);
  EXPECT_NE(log.At(0).thread, std::this_thread::get_id());
  EXPECT_EQ(testsupport::GrepOwnLog("ip address was change, ip = 10.0.0.5").size(), 3u);
  EXPECT_EQ(testsupport::GrepOwnLog("ip monitor start").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("ip monitor stop").size(), 1u);
}

TEST_F(IpMonitorSimTest, StreamThatCannotOpenKeepsNoBlock) {
  src().SetOpenFails(true);
  BlockLog log;
  IPMonitor monitor;
  EXPECT_FALSE(monitor.startWithBlock(log.Block()));
  const auto lines = testsupport::GrepOwnLog("SCDynamicStoreCreate failed with Error: 24 - ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("-[IPMonitor startWithBlock:]_block_invoke"), std::string::npos) << lines[0];
  // Nothing is watching: stop logs nothing and later changes call nothing.
  src().SetOpenFails(false);
  src().AnnounceChanges({AddressChange::kIpv4});
  monitor.stop();
  EXPECT_TRUE(testsupport::GrepOwnLog("ip monitor stop").empty());
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(IpMonitorSimTest, StopWhenNeverStartedLogsNothing) {
  {
    IPMonitor monitor;
    monitor.stop();
  }
  EXPECT_TRUE(testsupport::GrepOwnLog("ip monitor").empty());
}

TEST_F(IpMonitorSimTest, NoBlockRunsAfterStopReturns) {
  src().Set({{"en0", "10.0.0.5", true}});
  std::atomic<bool> stopped{false};
  std::atomic<int> late{0};
  std::atomic<int> calls{0};
  IPMonitor monitor;
  ASSERT_TRUE(monitor.startWithBlock([&](const std::string&, bool) {
    ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (stopped) ++late;
  }));
  std::thread announcer([&] {
    for (int i = 0; i < 200; ++i) src().AnnounceChanges({AddressChange::kIpv4});
  });
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls > 0; }));
  monitor.stop();
  stopped = true;
  announcer.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(late.load(), 0);
}

TEST_F(IpMonitorSimTest, StopFromInsideTheBlockDoesNotHang) {
  src().Set({{"en0", "10.0.0.5", true}});
  IPMonitor monitor;
  std::atomic<int> calls{0};
  ASSERT_TRUE(monitor.startWithBlock([&](const std::string&, bool) {
    ++calls;
    monitor.stop();
  }));
  src().AnnounceChanges({AddressChange::kIpv4});
  ASSERT_TRUE(testsupport::WaitFor([&] { return !testsupport::GrepOwnLog("ip monitor stop").empty(); }));
  src().AnnounceChanges({AddressChange::kIpv4});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(calls.load(), 1);
}

}  // namespace
