// The simulated Wi-Fi and the address table it drives.
#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cerrno>
#include <vector>

#include "platform/net/interface_addresses.h"
#include "platform/wifi/wifi_clock.h"
#include "platform/wifi/wifi_device.h"

namespace {

using platform::AddressChange;
using platform::AddressEvent;
using platform::wifi::SimulatedAp;

class WifiSimTest : public ::testing::Test {
 protected:
  WifiSimTest() : clock_(std::make_shared<platform::wifi::VirtualClock>()), scoped_(clock_) {}
  void SetUp() override {
    platform::SimulatedAddressSource().SetOpenFails(false);
    platform::SimulatedAddressSource().Set({{"eth0", "192.0.2.1", true}});
    sim().Reset();
  }
  void TearDown() override { sim().Reset(); }
  static platform::wifi::SimulatedWifi& sim() { return platform::wifi::SimulatedWifiEnvironment(); }
  static SimulatedAp Ap(const std::string& ssid, const std::string& bssid) {
    SimulatedAp ap;
    ap.ssid = ssid;
    ap.bssid = bssid;
    return ap;
  }
  static platform::wifi::Network NetworkOf(const SimulatedAp& ap) {
    platform::wifi::Network n;
    n.ssid = ap.ssid;
    n.bssid = ap.bssid;
    return n;
  }
  static platform::InterfaceAddressResult En0() {
    return platform::MakeInterfaceAddresses("simulated")->Ipv4Of("en0");
  }

  std::shared_ptr<platform::wifi::VirtualClock> clock_;
  platform::wifi::ScopedClock scoped_;
};

TEST_F(WifiSimTest, JoinSetsEn0AndAnnouncesToStreamsAndWatches) {
  auto addresses = platform::MakeInterfaceAddresses("simulated");
  ASSERT_TRUE(addresses->Open());
  platform::WatchOpenError error;
  auto watch = addresses->Watch(&error);
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(En0().error, EADDRNOTAVAIL);

  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.address = "127.0.0.9";
  sim().AddAp(ap);
  auto wifi = platform::wifi::DefaultWifiInterface();
  ASSERT_NE(wifi, nullptr);
  std::optional<platform::wifi::Error> failure;
  ASSERT_TRUE(wifi->Associate(NetworkOf(ap), std::nullopt, &failure));
  EXPECT_FALSE(failure.has_value());
  EXPECT_EQ(En0().ipv4, "127.0.0.9");
  EXPECT_EQ(addresses->Wait(), AddressEvent::kChanged);
  auto event = watch->Wait();
  EXPECT_EQ(event.kind, platform::WatchEvent::kChanges);
  EXPECT_EQ(event.changes, std::vector<AddressChange>{AddressChange::kIpv4});
  auto table = addresses->List();
  ASSERT_EQ(table.size(), 2u);  // the other interfaces stay
  EXPECT_EQ(table[0].name, "eth0");
  EXPECT_EQ(table[1].name, "en0");

  wifi->Disassociate();
  EXPECT_EQ(En0().error, EADDRNOTAVAIL);
  EXPECT_EQ(addresses->Wait(), AddressEvent::kChanged);
  EXPECT_EQ(addresses->List().size(), 1u);
}

TEST_F(WifiSimTest, DhcpDelayRunsOnTheWifiClock) {
  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.dhcp_delay = std::chrono::milliseconds(300);
  sim().AddAp(ap);
  std::optional<platform::wifi::Error> failure;
  ASSERT_TRUE(platform::wifi::DefaultWifiInterface()->Associate(NetworkOf(ap), std::nullopt, &failure));
  EXPECT_EQ(En0().error, EADDRNOTAVAIL);
  clock_->Advance(std::chrono::milliseconds(299));
  EXPECT_EQ(En0().error, EADDRNOTAVAIL);
  clock_->Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(En0().ipv4, "10.0.0.5");
}

struct JoinCase {
  const char* name;
  SimulatedAp::Join join;
  const char* pass_phrase;
  std::optional<std::string> given;
  bool ok;
  long long error_code;  // 0: no error
  const char* ssid_after;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class WifiSimJoinTest : public WifiSimTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(WifiSimJoinTest, OutcomesAndTheNetworkAfterwards) {
  const JoinCase& c = GetParam();
  sim().AddAp(Ap("Home", "aa:00:00:00:00:09"));
  sim().SetAssociated("aa:00:00:00:00:09");
  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.join = c.join;
  ap.join_error = {"dom", 42, "refused"};
  ap.pass_phrase = c.pass_phrase;
  sim().AddAp(ap);
  auto wifi = platform::wifi::DefaultWifiInterface();
  std::optional<platform::wifi::Error> failure;
  EXPECT_EQ(wifi->Associate(NetworkOf(ap), c.given, &failure), c.ok);
  EXPECT_EQ(failure ? failure->code : 0, c.error_code);
  EXPECT_EQ(wifi->Ssid(), c.ssid_after);
  auto calls = sim().Associates();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].bssid, "aa:00:00:00:00:01");
  EXPECT_EQ(calls[0].password, c.given);
}

INSTANTIATE_TEST_SUITE_P(
    Joins, WifiSimJoinTest,
    ::testing::Values(JoinCase{"Open", SimulatedAp::Join::kSuccess, "", std::nullopt, true, 0, "Room"},
                      JoinCase{"RightPass", SimulatedAp::Join::kSuccess, "pw", "pw", true, 0, "Room"},
                      JoinCase{"WrongPass", SimulatedAp::Join::kSuccess, "pw", "no", false,
                               platform::wifi::SimulatedWifi::WrongPassPhraseError().code, "Home"},
                      JoinCase{"NoPass", SimulatedAp::Join::kSuccess, "pw", std::nullopt, false,
                               platform::wifi::SimulatedWifi::WrongPassPhraseError().code, "Home"},
                      JoinCase{"Error", SimulatedAp::Join::kError, "", std::nullopt, false, 42, "Home"},
                      JoinCase{"Elsewhere", SimulatedAp::Join::kSuccessElsewhere, "", std::nullopt, true, 0, "Home"},
                      JoinCase{"FalseNoError", SimulatedAp::Join::kFalseNoError, "", std::nullopt, false, 0,
                               "Home"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiSimTest, NoInterfaceRemovesEn0AndWifiOffFailsScans) {
  sim().SetPower(false);
  std::optional<platform::wifi::Error> failure;
  EXPECT_FALSE(platform::wifi::DefaultWifiInterface()->Scan({}, &failure).has_value());
  EXPECT_TRUE(failure.has_value());
  EXPECT_EQ(En0().error, EADDRNOTAVAIL);

  sim().SetInterfacePresent(false);
  EXPECT_EQ(platform::wifi::DefaultWifiInterface(), nullptr);
  EXPECT_EQ(En0().error, ENODEV);
  sim().Reset();
  EXPECT_NE(platform::wifi::DefaultWifiInterface(), nullptr);
  EXPECT_EQ(En0().error, EADDRNOTAVAIL);
}

TEST_F(WifiSimTest, WatchThatCannotOpenNamesTheSocketStep) {
  platform::SimulatedAddressSource().SetOpenFails(true);
  platform::WatchOpenError error;
  EXPECT_EQ(platform::MakeInterfaceAddresses("simulated")->Watch(&error), nullptr);
  EXPECT_EQ(error.step, platform::WatchOpenError::kSocket);
  EXPECT_EQ(error.error, EMFILE);
}

TEST(WifiClock, VirtualSleepsAdvanceTheSharedTime) {
  auto clock = std::make_shared<platform::wifi::VirtualClock>();
  platform::wifi::ScopedClock scoped(clock);
  auto start = platform::wifi::GetClock()->Now();
  platform::wifi::GetClock()->SleepFor(std::chrono::milliseconds(10000));
  EXPECT_EQ(platform::wifi::GetClock()->Now() - start, std::chrono::milliseconds(10000));
  EXPECT_EQ(clock->Elapsed(), std::chrono::milliseconds(10000));
}

}  // namespace

namespace {

// Appends one rtnetlink message with a body of body_len zero bytes whose
// first byte is family; nlmsg_len may claim another length.
void AddMessage(std::vector<char>& buf, uint16_t type, size_t body_len, uint8_t family, long claimed = -1) {
  const size_t at = buf.size();
  buf.resize(at + NLMSG_SPACE(body_len), 0);
  auto* nh = reinterpret_cast<nlmsghdr*>(buf.data() + at);
  nh->nlmsg_len = claimed >= 0 ? static_cast<uint32_t>(claimed) : static_cast<uint32_t>(NLMSG_LENGTH(body_len));
  nh->nlmsg_type = type;
  if (body_len > 0) buf[at + NLMSG_HDRLEN] = static_cast<char>(family);
}

TEST(AddressChangesOf, ReadsKindsInOrderAndStopsAtBadMessages) {
  std::vector<char> buf;
  AddMessage(buf, RTM_NEWADDR, sizeof(ifaddrmsg), AF_INET);
  AddMessage(buf, RTM_NEWROUTE, sizeof(rtmsg), AF_INET);        // not watched
  AddMessage(buf, RTM_DELADDR, sizeof(ifaddrmsg), AF_INET6);
  AddMessage(buf, RTM_NEWADDR, 2, AF_INET);                     // too short for its header: skipped
  AddMessage(buf, RTM_NEWLINK, sizeof(ifinfomsg), AF_UNSPEC);
  const size_t whole = buf.size();
  AddMessage(buf, RTM_NEWADDR, sizeof(ifaddrmsg), AF_INET, 4096);  // claims more than was read
  AddMessage(buf, RTM_NEWADDR, sizeof(ifaddrmsg), AF_INET6);
  const std::vector<AddressChange> expected{AddressChange::kIpv4, AddressChange::kIpv6, AddressChange::kLink};
  EXPECT_EQ(platform::AddressChangesOf(buf.data(), whole), expected);
  EXPECT_EQ(platform::AddressChangesOf(buf.data(), buf.size()), expected);
  EXPECT_EQ(platform::AddressChangesOf(buf.data(), 7), std::vector<AddressChange>{});
  EXPECT_EQ(platform::AddressChangesOf(buf.data(), 0), std::vector<AddressChange>{});
}

}  // namespace
