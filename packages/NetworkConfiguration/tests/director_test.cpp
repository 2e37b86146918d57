// Joins through the director over the simulated Wi-Fi, on a virtual clock.
#include "mac/wifi_director.h"

#include <gtest/gtest.h>

#include "sim_fixture.h"
#include "testsupport/log_file.h"

namespace {

using platform::wifi::SimulatedAp;

struct Result {
  int calls = 0;
  long long code = -1;
  std::string message;
};

class WifiDirectorTest : public nc_test::SimWifiTest {
 protected:
  Result Join(const std::string& ssid, const std::string& password = "", int channel = 0) {
    wlan::WlanInfo info;
    info.ssid = ssid;
    info.password = password;
    info.channel = channel;
    Result r;
    director_->ConnectWlan(info, [&r](long long code, const std::string& message) {
      ++r.calls;
      r.code = code;
      r.message = message;
    });
    return r;
  }
  size_t DirectedScans() {
    size_t n = 0;
    for (const auto& s : sim().Scans()) n += s.arguments.legacy_ssid.has_value();
    return n;
  }
  void SetUp() override {
    SimWifiTest::SetUp();
    director_ = std::make_unique<WifiDirector>();
  }

  std::unique_ptr<WifiDirector> director_;
};

TEST_F(WifiDirectorTest, EmptySsidReportsTwoWithoutTouchingTheBackEnd) {
  Result r = Join("");
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(sim().CallCount(), 0);
  director_->ConnectWlan(wlan::WlanInfo{}, nullptr);  // an empty callback is not called
}

TEST_F(WifiDirectorTest, UnknownSsidReportsTheBackEndName) {
  Result r = Join("Nowhere");
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.message, "CoreWlanWifi");
  EXPECT_TRUE(sim().Associates().empty());
  EXPECT_EQ(testsupport::GrepOwnLog("can't matched network in cache, ").size(), 1u);
  EXPECT_TRUE(testsupport::GrepOwnLog("end connect ssid(").empty());
}

TEST_F(WifiDirectorTest, OpenNetworkFoundByScanJoinsAndGetsItsAddress) {
  sim().AddAp(Ap("Open", "aa:00:00:00:00:01"));
  Result r = Join("Open");
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.message, "");
  auto calls = sim().Associates();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].password.has_value());  // an empty pass phrase is passed as none
  EXPECT_EQ(director_->GetCurrentSsid(), "Open");
  EXPECT_EQ(testsupport::GrepOwnLog("DHCP is ready, ip = 10.0.0.5").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("end connect ssid(Open)").size(), 1u);
}

TEST_F(WifiDirectorTest, WrongPassPhraseOnARememberedNetworkRescansOnceThenRetriesToTheWindowsEnd) {
  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.pass_phrase = "right";
  ap.remembered = true;
  sim().AddAp(ap);
  Result r = Join("Room", "wrong");

  const auto wrong = platform::wifi::SimulatedWifi::WrongPassPhraseError();
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, wrong.code);
  EXPECT_EQ(r.message, "CoreWlanWifi@" + std::to_string(wrong.code) + "@" + wrong.description);

  auto calls = sim().Associates();
  ASSERT_EQ(calls.size(), 101u);
  auto scans = sim().Scans();
  ASSERT_EQ(DirectedScans(), 1u);
  const long long t0 = Ms(calls[0].at);
  EXPECT_EQ(Ms(scans[0].at), t0);  // the rescan follows the first pass at once
  EXPECT_EQ(Ms(calls[1].at), t0);
  for (size_t i = 2; i < calls.size(); ++i) EXPECT_EQ(Ms(calls[i].at) - Ms(calls[i - 1].at), 100) << i;
  EXPECT_LT(Ms(calls.back().at) - t0, 10000);
  EXPECT_EQ(calls[0].password, std::optional<std::string>("wrong"));
  EXPECT_EQ(testsupport::GrepOwnLog("matched network in cache").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("rescan (Room, 0) start ").size(), 1u);
  EXPECT_TRUE(testsupport::GrepOwnLog("DHCP").empty());
  EXPECT_EQ(testsupport::GrepOwnLog("end connect ssid(Room)").size(), 1u);
}

struct FailureCase {
  const char* name;
  SimulatedAp::Join join;
  platform::wifi::Error error;
  long long code;
  std::string message_prefix;
  bool exact;  // the message is the prefix
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WifiDirectorFailureTest : public WifiDirectorTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WifiDirectorFailureTest, FailsAfterTheWindowWithoutWaitingForAnAddress) {
  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.join = GetParam().join;
  ap.join_error = GetParam().error;
  sim().AddAp(ap);
  Result r = Join("Room");
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, GetParam().code);
  if (GetParam().exact) {
    EXPECT_EQ(r.message, GetParam().message_prefix);
  } else {
    EXPECT_EQ(r.message.rfind(GetParam().message_prefix, 0), 0u) << r.message;
    EXPECT_GT(r.message.size(), GetParam().message_prefix.size()) << r.message;
  }
  // Found by scanning: no rescan, passes 100 ms apart for 10 s.
  EXPECT_EQ(sim().Associates().size(), 100u);
  EXPECT_EQ(DirectedScans(), 1u);
  EXPECT_TRUE(testsupport::GrepOwnLog("DHCP").empty());
  EXPECT_LT(ElapsedMs(), 10200);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WifiDirectorFailureTest,
    ::testing::Values(FailureCase{"StaysElsewhere", SimulatedAp::Join::kSuccessElsewhere, {}, 3, "CoreWlanWifi@3@",
                                  false},
                      FailureCase{"FalseWithoutError", SimulatedAp::Join::kFalseNoError, {}, 3, "CoreWlanWifi@3@",
                                  false},
                      FailureCase{"ErrorWithoutDescription", SimulatedAp::Join::kError, {"dom", 7, ""}, 7,
                                  "CoreWlanWifi", true},
                      FailureCase{"ErrorWithDescription", SimulatedAp::Join::kError, {"dom", -3905, "timed out"},
                                  -3905, "CoreWlanWifi@-3905@timed out", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiDirectorTest, LinkLocalAddressToTheEndIsReportedAsDhcpNotReady) {
  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.address = "169.254.10.3";
  sim().AddAp(ap);
  Result r = Join("Room");
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.message, "DHCP is not ready in 10's");
  EXPECT_EQ(testsupport::GrepOwnLog("Address(169.254.10.3) not invalid").size(), 200u);
  EXPECT_EQ(ElapsedMs(), 10000);
}

TEST_F(WifiDirectorTest, AddressAfterTheDhcpDelayIsReady) {
  auto ap = Ap("Room", "aa:00:00:00:00:01");
  ap.address = "10.0.0.7";
  ap.dhcp_delay = std::chrono::milliseconds(3000);
  sim().AddAp(ap);
  Result r = Join("Room");
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(testsupport::GrepOwnLog("DHCP is ready, ip = 10.0.0.7").size(), 1u);
  EXPECT_EQ(ElapsedMs(), 3000);
  // Until then en0 had no address.
  EXPECT_EQ(testsupport::GrepOwnLog("Error(99) when ioctl SIOCGIFCONF").size(), 60u);
  // The address is in the table that the transport's address monitor reads.
  auto table = platform::MakeInterfaceAddresses("simulated")->List();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].name, "en0");
  EXPECT_EQ(table[0].ipv4, "10.0.0.7");
}

}  // namespace
