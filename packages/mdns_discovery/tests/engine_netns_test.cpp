// The engine on its default interfaces and destination, inside a network
// namespace of its own: real multicast on a veth pair, python3-zeroconf as
// the receiver.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "mdns_discovery/mdns_discovery.h"
#include "mdns_peer/packet_builder.h"
#include "mdns_peer/zeroconf_peer.h"
#include "testsupport/network_namespace.h"

namespace {

std::string g_skip_reason;

std::string Ok(const std::string& command) {
  std::string out = testsupport::Shell(command);
  EXPECT_EQ(out.rfind("ERR", 0), std::string::npos) << command << ": " << out;
  return out;
}

class EngineNetnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_skip_reason.empty()) GTEST_SKIP() << g_skip_reason;
  }
};

TEST_F(EngineNetnsTest, InterfaceListHasOneEntryPerAddressAndTheMacOnTheFirst) {
  Ok("ip link add mdnsd0 type dummy 2>/dev/null || ip link add mdnsd0 type veth peer name mdnsd0p");
  Ok("ip link set dev mdnsd0 address 02:ab:cd:00:00:01");
  Ok("ip addr add 10.66.0.1/24 dev mdnsd0");
  Ok("ip addr add 10.67.0.1/16 dev mdnsd0");
  Ok("ip link set mdnsd0 up");
  auto list = mdns_discovery::GetSystemNetworkInterfaceInfo();
  Ok("ip link del mdnsd0");

  auto lo = std::find_if(list.begin(), list.end(), [](const auto& i) { return i.name == "lo"; });
  ASSERT_NE(lo, list.end());
  EXPECT_EQ(lo->ip, "127.0.0.1");
  EXPECT_EQ(lo->netmask, "255.0.0.0");
  std::vector<mdns_discovery::NetworkInterfaceInfo> link;
  for (const auto& i : list) {
    if (i.name == "mdnsd0") link.push_back(i);
  }
  ASSERT_EQ(link.size(), 2u);
  EXPECT_EQ(link[0].ip, "10.66.0.1");
  EXPECT_EQ(link[0].netmask, "255.255.255.0");
  EXPECT_EQ(link[0].mac, "02:AB:CD:00:00:01");
  EXPECT_EQ(link[1].ip, "10.67.0.1");
  EXPECT_EQ(link[1].netmask, "255.255.0.0");
  EXPECT_EQ(link[1].mac, "");
}

TEST_F(EngineNetnsTest, FindsZeroconfReceiverOverMulticast) {
  const std::string unavailable = mdns_peer::ZeroconfPeer::Unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  Ok("ip link add mdnsv0 type veth peer name mdnsv1");
  Ok("ip addr add 10.77.0.1/24 dev mdnsv0");
  Ok("ip addr add 10.77.0.2/24 dev mdnsv1");
  Ok("ip link set mdnsv0 up");
  Ok("ip link set mdnsv1 up");
  Ok("ip route add 224.0.0.0/4 dev mdnsv0");

  mdns_peer::ZeroconfPeer peer;
  ASSERT_TRUE(peer.Start({"Panel-Z", "panel-z", "10.77.0.99", mdns_peer::Complement("QX7734")}));

  mdns_discovery::MdnsDiscovery engine;
  std::vector<mdns_discovery::MdnsDeviceInfo> found;
  // Answers may miss a first query while the peer settles.
  for (int attempt = 0; attempt < 5 && found.empty(); ++attempt) {
    EXPECT_EQ(engine.SyncMdnsQuerry("_zentormobile._tcp.local", found, 1500), 0);
  }
  ASSERT_FALSE(found.empty());
  const auto& d = found.front();
  EXPECT_EQ(d.ip, "10.77.0.99");
  EXPECT_EQ(d.host, "panel-z");
  EXPECT_EQ(d.port, 7382);
  EXPECT_EQ(d.name, "Lab-Room");
  EXPECT_EQ(d.pin_code, "QX7734");
  EXPECT_EQ(d.bssid, "A4:5E:60:01:02:0C");
  EXPECT_TRUE(d.support_multiple);
  EXPECT_EQ(d.receiver_app_version, "6.0.3");
  EXPECT_EQ(d.password, "c2NyYW1ibGVk");
  EXPECT_EQ(d.device_type, "box");
  EXPECT_EQ(d.brand_type, "zentor");
  EXPECT_EQ(d.uuid, "77aa");
  EXPECT_TRUE(d.local_ip == "10.77.0.1" || d.local_ip == "10.77.0.2") << d.local_ip;
}

// A process holding a zeroconf receiver, ended by a signal that skips its
// destructors: its python child ends too (reparented to this process, a
// subreaper, which reaps it), and a receiver of the same name and address
// registers and answers afterwards.
class ZeroconfPeerEndTest : public EngineNetnsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZeroconfPeerEndTest, ChildEndsWithThePeerProcessAndTheNameIsFreeAgain) {
  const std::string unavailable = mdns_peer::ZeroconfPeer::Unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  Ok("ip link add mdnse0 type veth peer name mdnse1");
  Ok("ip addr add 10.78.0.1/24 dev mdnse0");
  Ok("ip addr add 10.78.0.2/24 dev mdnse1");
  Ok("ip link set mdnse0 up");
  Ok("ip link set mdnse1 up");
  Ok("ip route add 224.0.0.0/4 dev mdnse0");
  const std::vector<std::string> args{"Panel-E", "panel-e", "10.78.0.99", mdns_peer::Complement("QX7735")};
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(fds[0]);
    mdns_peer::ZeroconfPeer peer;
    const pid_t child = peer.Start(args) ? peer.pid() : -1;
    if (write(fds[1], &child, sizeof(child)) != sizeof(child)) _exit(1);
    for (;;) pause();
  }
  close(fds[1]);
  pid_t child = -1;
  const bool read_pid = read(fds[0], &child, sizeof(child)) == sizeof(child);
  close(fds[0]);
  kill(holder, GetParam());
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
  ASSERT_TRUE(read_pid);
  ASSERT_GT(child, 0) << "the first receiver did not start";

  // The orphaned child is this process's to reap once it has ended.
  pid_t reaped = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((reaped = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (reaped == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_EQ(reaped, child) << "the python child outlived the peer process";

  mdns_peer::ZeroconfPeer again;
  ASSERT_TRUE(again.Start(args));
  mdns_discovery::MdnsDiscovery engine;
  std::vector<mdns_discovery::MdnsDeviceInfo> found;
  for (int attempt = 0; attempt < 5 && found.empty(); ++attempt) {
    EXPECT_EQ(engine.SyncMdnsQuerry("_zentormobile._tcp.local", found, 1500), 0);
  }
  ASSERT_FALSE(found.empty());
  for (const auto& d : found) {
    EXPECT_EQ(d.ip, "10.78.0.99");
    EXPECT_EQ(d.pin_code, "QX7735");
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, ZeroconfPeerEndTest, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sigkill");
                         });

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) g_skip_reason = testsupport::EnterNetworkNamespace("mdnsl0");
  return RUN_ALL_TESTS();
}
