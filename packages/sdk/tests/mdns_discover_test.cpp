// The SDK's mDNS finder over the engine and the loopback responder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

#include "mdns_discovery/mdns_discovery.h"
#include "mdns_interface/zeroconf/zeroconf.h"
#include "mdns_peer/mdns_responder.h"
#include "mdns_peer/packet_builder.h"
#include "orrin/utils/discover/mdns_discover.h"

namespace {

using kvs::utils::MdnsInfo;

class MdnsDiscoverTest : public ::testing::Test {
 protected:
  MdnsDiscoverTest()
      : target_({{"lo", "127.0.0.2", "255.0.0.0", ""}, {"lo", "127.0.0.3", "255.0.0.0", ""}}, responder_.Ip(),
                responder_.Port()) {}

  static mdns_peer::Bytes Answer(const std::string& support_multiple = "true") {
    mdns_peer::ReceiverAnswer a;
    a.instance = "Panel-B";
    a.host = "panel-b";
    a.port = 65001;
    a.ip = "192.0.2.44";
    a.txt = {{"pin_code", "QX7731"},
             {"hotspot_ssid", "Room 4"},
             {"receiver_app_version", "6.0.3"},
             {"bssid", "0a:1b:2c:3d:4e:5f"},
             {"support_multiple", support_multiple},
             {"receiver_mgnt_metadata", "bWV0YQ=="},
             {"device_type", "panel"},
             {"brand_type", "zentor"},
             {"uuid", "77-88"}};
    return mdns_peer::BuildReceiverAnswer(a);
  }

  mdns_peer::MdnsResponder responder_;
  mdns_discovery::ScopedMdnsTarget target_;
  kvs::utils::MdnsDiscover discover_;
};

TEST_F(MdnsDiscoverTest, CopiesElevenFieldsAndAsksForTheReceiverService) {
  responder_.SetAnswers({Answer()});
  responder_.AnswerOnly({"127.0.0.3"});
  std::vector<MdnsInfo> infos;
  ASSERT_EQ(discover_.GetMdnsInfos(infos, 300), 0);
  ASSERT_EQ(infos.size(), 1u);
  const MdnsInfo& i = infos[0];
  EXPECT_EQ(i.host, "panel-b");
  EXPECT_EQ(i.pin_code, "QX7731");
  EXPECT_EQ(i.name, "Room 4");
  EXPECT_EQ(i.bssid, "0A:1B:2C:3D:4E:5F");
  EXPECT_EQ(i.ip, "192.0.2.44");
  EXPECT_EQ(i.local_ip, "127.0.0.3");
  EXPECT_EQ(i.port, 65001);
  EXPECT_EQ(i.support_multiple, 1);
  EXPECT_EQ(i.receiver_app_version, "6.0.3");
  EXPECT_EQ(i.password, "bWV0YQ==");
  EXPECT_EQ(i.device_type, "panel");

  const auto queries = responder_.Queries();
  ASSERT_EQ(queries.size(), 2u);
  const mdns_peer::Bytes service = mdns_peer::Name("_zentormobile._tcp.local");
  for (const auto& q : queries) {
    EXPECT_NE(std::search(q.data.begin(), q.data.end(), service.begin(), service.end()), q.data.end());
  }

  responder_.SetAnswers({Answer("false")});
  ASSERT_EQ(discover_.GetMdnsInfos(infos, 300), 0);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].support_multiple, 0);
}

TEST_F(MdnsDiscoverTest, SecondCallReplacesTheList) {
  std::vector<MdnsInfo> infos(3);
  infos[0].name = "stale";
  responder_.SetAnswers({Answer()});
  ASSERT_EQ(discover_.GetMdnsInfos(infos, 300), 0);
  ASSERT_EQ(infos.size(), 2u);  // one per interface
  EXPECT_EQ(infos[0].local_ip, "127.0.0.2");
  EXPECT_EQ(infos[1].local_ip, "127.0.0.3");
  responder_.SetAnswers({});
  ASSERT_EQ(discover_.GetMdnsInfos(infos, 300), 0);
  EXPECT_TRUE(infos.empty());
}

// The second interface's send fails after the first one found a receiver:
// the engine's code comes back and nothing of the partial answer is kept.
TEST_F(MdnsDiscoverTest, FailingInterfaceQueryGivesTheEngineCodeAndAnEmptyList) {
  responder_.SetAnswers({Answer()});
  auto sends = std::make_shared<std::atomic<int>>(0);
  Zeroconf::Detail::SocketCalls calls;
  calls.sendto = [sends](int fd, const void* buf, size_t len, int flags, const sockaddr* to,
                         socklen_t tolen) -> ssize_t {
    if (++*sends == 2) {
      errno = ENETDOWN;
      return -1;
    }
    return ::sendto(fd, buf, len, flags, to, tolen);
  };
  Zeroconf::Detail::ScopedSocketCalls scoped(calls);
  std::vector<MdnsInfo> infos(2);
  EXPECT_EQ(discover_.GetMdnsInfos(infos, 300), 3);
  EXPECT_TRUE(infos.empty());
  EXPECT_EQ(responder_.Queries().size(), 1u);
}

}  // namespace
