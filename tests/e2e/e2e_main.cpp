#include <gtest/gtest.h>

#include "desktop_session.h"
#include "e2e_layout.h"
#include "testsupport/network_namespace.h"
#include "x11rig/xvfb_environment.h"

namespace e2e {

namespace {

std::string g_skip_reason;

bool Failed(const std::string& out) { return out.rfind("ERR", 0) == 0; }

std::string MakeLayout() {
  std::string reason = testsupport::EnterNetworkNamespace(kLink);
  if (!reason.empty()) return reason;
  // The program reads its link's address under /sys/class/net.
  reason = testsupport::ShowOwnLinksInSysfs();
  if (!reason.empty()) return reason;
  // A veth pair in place of the entered link: multicast needs a link that
  // carries it. The program's own address sits on the link; the receiver's is
  // local through a route only, as the program drops mDNS answers that name
  // one of its interfaces' addresses.
  testsupport::Shell(std::string("ip link del ") + kLink);
  const std::string link(kLink), peer(kPeerLink);
  for (const std::string& command :
       {"ip link add " + link + " type veth peer name " + peer, "ip link set " + link + " addrgenmode none",
        "ip link set " + peer + " addrgenmode none", "ip addr add " + std::string(kProgramAddress) + "/24 dev " + link,
        "ip link set " + link + " up", "ip link set " + peer + " up", "ip route add 224.0.0.0/4 dev " + link,
       "ip route add local " + std::string(kAddress) + "/32 dev lo table local"}) {
    const std::string out = testsupport::Shell(command);
    if (Failed(out)) return command + ": " + out;
  }
  if (!testsupport::WaitForLinkOperational(link) || !testsupport::WaitForLinkOperational(peer)) {
    return "the veth pair never came up";
  }
  return {};
}

}  // namespace

const std::string& LayoutSkipReason() { return g_skip_reason; }

}  // namespace e2e

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Before any thread starts; Xvfb, the buses, the peers and the program all
  // run in it.
  if (!::testing::GTEST_FLAG(list_tests)) e2e::g_skip_reason = e2e::MakeLayout();
  ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);
  ::testing::AddGlobalTestEnvironment(new e2e::DesktopSessionEnvironment);
  return RUN_ALL_TESTS();
}
