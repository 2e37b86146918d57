// The mDNS way on its default interfaces and destination, inside a network
// namespace of its own: real multicast on a veth pair, python3-zeroconf as
// the receiver.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <memory>

#include "connection/device_info.h"
#include "connection/discover/mdns_discover/mdns_discover.h"
#include "discover_test_support.h"
#include "mdns_peer/packet_builder.h"
#include "mdns_peer/zeroconf_peer.h"
#include "testsupport/network_namespace.h"

namespace {

std::string g_skip_reason;

void Ok(const std::string& command) {
  const std::string out = testsupport::Shell(command);
  ASSERT_EQ(out.rfind("ERR", 0), std::string::npos) << command << ": " << out;
}

TEST(DiscoverNetnsTest, MdnsWayFindsZeroconfReceiver) {
  if (!g_skip_reason.empty()) GTEST_SKIP() << g_skip_reason;
  const std::string unavailable = mdns_peer::ZeroconfPeer::Unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  Ok("ip link add discv0 type veth peer name discv1");
  Ok("ip addr add 10.78.0.1/24 dev discv0");
  Ok("ip addr add 10.78.0.2/24 dev discv1");
  Ok("ip link set discv0 up");
  Ok("ip link set discv1 up");
  Ok("ip route add 224.0.0.0/4 dev discv0");
  ASSERT_TRUE(testsupport::WaitForLinkOperational("discv0"));
  ASSERT_TRUE(testsupport::WaitForLinkOperational("discv1"));

  mdns_peer::ZeroconfPeer peer;
  // 10.78.0.99 is held by no interface.
  ASSERT_TRUE(peer.Start({"Panel-Z", "panel-z", "10.78.0.99", mdns_peer::Complement("QX7734")}));

  auto listener = std::make_shared<distest::RecordingListener>();
  connection::MdnsDiscover way;
  way.SetDiscoverListener(listener);
  ASSERT_EQ(way.Start(), 0);
  const auto has_receiver = [](const std::vector<distest::Report>& reports) {
    return std::any_of(reports.begin(), reports.end(), [](const distest::Report& r) {
      return std::any_of(r.devices.begin(), r.devices.end(),
                         [](const connection::DeviceInfo& d) { return d.pin_code == "QX7734"; });
    });
  };
  // Answers may miss a first query while the peer settles: cycles repeat.
  bool found = false;
  for (int attempt = 0; attempt < 6 && !found; ++attempt) {
    found = listener->WaitFor(has_receiver, std::chrono::seconds(5));
    if (!found) way.ForceRefresh();
  }
  way.Stop();
  ASSERT_TRUE(found);

  for (const auto& r : listener->Reports()) {
    for (const auto& d : r.devices) {
      if (d.pin_code != "QX7734") continue;
      EXPECT_EQ(r.thread, "MdnsDiscover");
      EXPECT_EQ(d.dev_name, "panel-z");
      EXPECT_EQ(d.wifi_info.ssid, "Lab-Room");
      EXPECT_EQ(d.wifi_info.bssid, "A4:5E:60:01:02:0C");
      EXPECT_EQ(d.ip_infos[0].ip, "10.78.0.99");
      EXPECT_EQ(d.ip_infos[0].port, 7382);
      // The local-network entry reaches the receiver, not this machine's
      // own address on the interface that heard it.
      EXPECT_EQ(d.ip_infos[1].ip, "10.78.0.99");
      EXPECT_EQ(d.ip_infos[1].port, 7382);
      EXPECT_EQ(d.discover_way, 1u);
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) g_skip_reason = testsupport::EnterNetworkNamespace("discl0");
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
