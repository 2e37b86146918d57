// IpMonitor on the rtnetlink back end, inside a fresh network namespace.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/interface_addresses.h"
#include "set_recorder.h"
#include "testsupport/log_file.h"
#include "testsupport/network_namespace.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/network/line/mp_line.h"
#include "vexa/network/socket/i_udp_socket.h"
#include "vexa/modules/ip_monitor/unix/ip_monitor.h"

namespace {

std::string g_skip_reason;
const std::string g_ifname = "kvd0";

std::string Sh(const std::string& cmd) { return testsupport::Shell(cmd); }

using Set = IpMonitor::Addresses;

using Recorder = ip_monitor_test::SetRecorder;

TEST(IpMonitorNetns, RtnetlinkReportsAddedAndDeletedAddresses) {
  if (!g_skip_reason.empty()) GTEST_SKIP() << g_skip_reason;
  Recorder rec;
  IpMonitor m(rec.Callback(), platform::MakeInterfaceAddresses("rtnetlink"));
  EXPECT_EQ(rec.WaitFor(1), Set{});

  ASSERT_EQ(Sh("ip addr add 198.51.100.1/24 dev " + g_ifname), "");
  EXPECT_EQ(rec.WaitFor(2), (Set{{g_ifname, "198.51.100.1"}}));

  // IPv6 changes the filtered set not at all; the IPv4 delete is the next report.
  Sh("ip -6 addr add 2001:db8::1/64 dev " + g_ifname + " nodad");
  ASSERT_EQ(Sh("ip addr del 198.51.100.1/24 dev " + g_ifname), "");
  EXPECT_EQ(rec.WaitFor(3), Set{});
  EXPECT_EQ(rec.Count(), 3u);
}

TEST(IpMonitorNetns, StopsPromptlyWhileWaitingOnNetlink) {
  if (!g_skip_reason.empty()) GTEST_SKIP() << g_skip_reason;
  auto start = std::chrono::steady_clock::now();
  { IpMonitor m([](const Set&) {}, platform::MakeInterfaceAddresses("rtnetlink")); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(MpLineNetns, PeerAddsAnnouncedRouteAndItsPingsReachTheClient) {
  if (!g_skip_reason.empty()) GTEST_SKIP() << g_skip_reason;
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  vexa::v1::Config::SetBindIp("0.0.0.0");
  asio::io_context io;
  auto peer_socket = vexa::v1::CreateUdpSocket(io, 0);
  auto client_socket = vexa::v1::CreateUdpSocket(io, 0);
  ASSERT_TRUE(peer_socket && client_socket);
  vexa::MpLine::Options peer_options;
  peer_options.tick = std::chrono::milliseconds(50);
  peer_options.addresses = platform::MakeInterfaceAddresses("simulated");
  vexa::MpLine peer(io, 0x5151, std::move(peer_socket), {}, 0, peer_options);
  const uint16_t peer_port = peer.GetLocalEndpoint().second;
  vexa::MpLine::Options client_options;
  client_options.tick = std::chrono::milliseconds(50);
  client_options.addresses = platform::MakeInterfaceAddresses("rtnetlink");
  vexa::MpLine client(io, 0x5151, std::move(client_socket), {"127.0.0.1"}, peer_port, client_options);
  const uint16_t client_port = client.GetLocalEndpoint().second;

  auto run_until = [&](const std::string& text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      io.restart();
      io.run_for(std::chrono::milliseconds(20));
      if (!testsupport::GrepOwnLog(text).empty()) return true;
    }
    return false;
  };
  // The peer learns the client over loopback first.
  ASSERT_TRUE(run_until("Create new route, remote endpoint = 127.0.0.1:" + std::to_string(client_port)));
  ASSERT_EQ(Sh("ip addr add 198.51.100.1/24 dev " + g_ifname), "");
  // The peer adds the announced address as a route and pings it.
  ASSERT_TRUE(run_until("Create new route, remote endpoint = 198.51.100.1:" + std::to_string(client_port)));
  // The peer's pings over that address reach the client's socket.
  EXPECT_TRUE(run_until("Create new route, remote endpoint = 198.51.100.1:" + std::to_string(peer_port)));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) g_skip_reason = testsupport::EnterNetworkNamespace(g_ifname);
  return RUN_ALL_TESTS();
}
