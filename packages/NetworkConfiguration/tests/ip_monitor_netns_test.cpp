// IPMonitor on the rtnetlink back end, inside a network namespace with a link
// named en0.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "mac/ip_monitor.h"
#include "platform/net/interface_addresses.h"
#include "testsupport/log_file.h"
#include "testsupport/network_namespace.h"

namespace {

std::string g_skip_reason;

struct Call {
  std::string ip;
  bool ipv6;
  std::thread::id thread;
};

class Calls {
 public:
  IPMonitor::MonitorBlock Block() {
    return [this](const std::string& ip, bool ipv6) {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back({ip, ipv6, std::this_thread::get_id()});
      cv_.notify_all();
    };
  }
  // Waits for the n-th call (1-based).
  Call WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool got = cv_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_.size() >= n; });
    EXPECT_TRUE(got) << "no call #" << n;
    return got ? calls_[n - 1] : Call{};
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Call> calls_;
};

std::shared_ptr<platform::InterfaceAddresses> Rtnetlink() { return platform::MakeInterfaceAddresses("rtnetlink"); }

class IpMonitorNetnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_skip_reason.empty()) GTEST_SKIP() << g_skip_reason;
  }
  void TearDown() override {
    if (!g_skip_reason.empty()) return;
    testsupport::Shell("ip addr flush dev en0");
    testsupport::Shell("ip link set en0 mtu 1500");
  }
};

TEST_F(IpMonitorNetnsTest, FetchAddressGivesTheErrnoThenTheAddedAddress) {
  IPMonitor monitor(Rtnetlink());
  EXPECT_EQ(monitor.fetchAddress(), "");
  EXPECT_EQ(testsupport::GrepOwnLog("Error(99) when ioctl SIOCGIFCONF").size(), 1u);
  ASSERT_EQ(testsupport::Shell("ip addr add 10.0.0.5/24 dev en0"), "");
  EXPECT_EQ(monitor.fetchAddress(), "10.0.0.5");
  ASSERT_EQ(testsupport::Shell("ip addr del 10.0.0.5/24 dev en0"), "");
  ASSERT_EQ(testsupport::Shell("ip addr add 169.254.10.3/16 dev en0"), "");
  EXPECT_EQ(monitor.fetchAddress(), "");
  EXPECT_EQ(testsupport::GrepOwnLog("Address(169.254.10.3) not invalid").size(), 1u);
}

TEST_F(IpMonitorNetnsTest, BlockTellsIpv4FromIpv6AndIgnoresLinkChanges) {
  Calls calls;
  IPMonitor monitor(Rtnetlink());
  ASSERT_TRUE(monitor.startWithBlock(calls.Block()));
  EXPECT_EQ(testsupport::GrepOwnLog("ip monitor start").size(), 1u);

  ASSERT_EQ(testsupport::Shell("ip addr add 10.0.0.5/24 dev en0"), "");
  Call first = calls.WaitFor(1);
  EXPECT_EQ(first.ip, "10.0.0.5");
  EXPECT_FALSE(first.ipv6);
  EXPECT_NE(first.thread, std::this_thread::get_id());
  EXPECT_EQ(testsupport::GrepOwnLog("ip address was change, ip = 10.0.0.5").size(), 1u);

  ASSERT_EQ(testsupport::Shell("ip -6 addr add 2001:db8::5/64 dev en0 nodad"), "");
  Call second = calls.WaitFor(2);
  EXPECT_EQ(second.ip, "10.0.0.5");
  EXPECT_TRUE(second.ipv6);

  // The MTU change calls nothing: the next call is the address after it.
  ASSERT_EQ(testsupport::Shell("ip link set en0 mtu 1400"), "");
  ASSERT_EQ(testsupport::Shell("ip addr add 10.0.0.6/24 dev en0"), "");
  Call third = calls.WaitFor(3);
  EXPECT_FALSE(third.ipv6);
  EXPECT_EQ(calls.Count(), 3u);
  EXPECT_EQ(first.thread, third.thread);
}

TEST_F(IpMonitorNetnsTest, NoBlockRunsAfterStopReturns) {
  Calls stopped;
  Calls running;
  IPMonitor a(Rtnetlink());
  IPMonitor b(Rtnetlink());
  ASSERT_TRUE(a.startWithBlock(stopped.Block()));
  ASSERT_TRUE(b.startWithBlock(running.Block()));
  a.stop();
  EXPECT_EQ(testsupport::GrepOwnLog("ip monitor stop").size(), 1u);
  ASSERT_EQ(testsupport::Shell("ip addr add 10.0.0.5/24 dev en0"), "");
  EXPECT_EQ(running.WaitFor(1).ip, "10.0.0.5");
  b.stop();
  EXPECT_EQ(stopped.Count(), 0u);
  a.stop();  // no longer watching: nothing more is logged
  EXPECT_EQ(testsupport::GrepOwnLog("ip monitor stop").size(), 2u);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) g_skip_reason = testsupport::EnterNetworkNamespace("en0");
  return RUN_ALL_TESTS();
}
