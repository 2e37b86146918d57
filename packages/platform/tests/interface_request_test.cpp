// The simulated kernel Wi-Fi requests: what each answers and what it refuses.
#include "platform/wifi/interface_request.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/wifi/wifi_device.h"

namespace {

using namespace platform::wifi;

class InterfaceRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatedWifiEnvironment().Reset();
    FailNextInterfaceRequests(0);
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    ::close(fd_);
    SimulatedWifiEnvironment().Reset();
  }
  static InterfaceRequestRecord Record(const char* name, uint32_t type, void* data, uint32_t length) {
    InterfaceRequestRecord r;
    std::memset(&r, 0, sizeof(r));
    std::strncpy(r.name, name, sizeof(r.name) - 1);
    r.type = type;
    r.data = data;
    r.length = length;
    return r;
  }
  int fd_ = -1;
};

struct RefusalCase {
  const char* name;
  const char* interface;
  unsigned long command;
  uint32_t type;
  uint32_t length;
  int error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public InterfaceRequestTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, FailsWithErrnoAndLeavesTheBufferAlone) {
  const auto& c = GetParam();
  SimulatedAp ap;
  ap.ssid = "Home";
  ap.bssid = "aa:bb:cc:dd:ee:ff";
  SimulatedWifiEnvironment().AddAp(ap);
  SimulatedWifiEnvironment().SetAssociated(ap.bssid);
  unsigned char buffer[sizeof(ChannelTable)] = {};
  auto record = Record(c.interface, c.type, buffer, c.length);
  errno = 0;
  EXPECT_EQ(InterfaceRequest(fd_, c.command, &record), -1);
  EXPECT_EQ(errno, c.error);
  for (unsigned char b : buffer) ASSERT_EQ(b, 0);
  EXPECT_EQ(DefaultWifiInterface()->Ssid(), "Home");  // a refused leave request leaves nothing
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusalTest,
    ::testing::Values(RefusalCase{"OtherInterface", "en1", kInterfaceGetRequest, 1, 32, ENXIO},
                      RefusalCase{"NoInterfaceName", "", kInterfaceSetRequest, 22, 0, ENXIO},
                      RefusalCase{"UnknownRequest", "en0", kInterfaceGetRequest, 12, 32, EOPNOTSUPP},
                      RefusalCase{"GetAsSet", "en0", kInterfaceSetRequest, 1, 32, EOPNOTSUPP},
                      RefusalCase{"SetAsGet", "en0", kInterfaceGetRequest, 22, 0, EOPNOTSUPP},
                      RefusalCase{"OtherCommand", "en0", 0x1234, 1, 32, EINVAL},
                      RefusalCase{"ShortBssidBuffer", "en0", kInterfaceGetRequest, 9, 5, EINVAL},
                      RefusalCase{"ShortChannelTable", "en0", kInterfaceGetRequest, 27, 1543, EINVAL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceRequestTest, AnswersTheCurrentNetworkTheChannelsAndLeaving) {
  SimulatedAp ap;
  ap.ssid = "Home";
  ap.bssid = "a4:5e:60:c1:0:ff";
  SimulatedWifiEnvironment().AddAp(ap);
  SimulatedWifiEnvironment().SetAssociated(ap.bssid);
  SimulatedWifiEnvironment().SetChannels({{6, 1, 1}, {36, 2, 2}, {149, 2, 3}});

  char ssid[32] = {};
  auto r1 = Record("en0", 1, ssid, 4);  // the length bounds the copy
  ASSERT_EQ(InterfaceRequest(fd_, kInterfaceGetRequest, &r1), 0);
  EXPECT_EQ(std::string(ssid), "Home");
  uint8_t bssid[6] = {};
  auto r9 = Record("en0", 9, bssid, 6);
  ASSERT_EQ(InterfaceRequest(fd_, kInterfaceGetRequest, &r9), 0);
  EXPECT_EQ(std::vector<uint8_t>(bssid, bssid + 6), (std::vector<uint8_t>{0xa4, 0x5e, 0x60, 0xc1, 0x00, 0xff}));
  ChannelTable table;
  std::memset(&table, 0, sizeof(table));
  auto r27 = Record("en0", 27, &table, sizeof(table));
  ASSERT_EQ(InterfaceRequest(fd_, kInterfaceGetRequest, &r27), 0);
  ASSERT_EQ(table.count, 3u);
  EXPECT_EQ(table.entries[0].channel, 6u);
  EXPECT_EQ(table.entries[0].flags, kChannelFlag2GHz | kChannelFlag20MHz);
  EXPECT_EQ(table.entries[1].flags, kChannelFlag5GHz | kChannelFlag40MHz);
  EXPECT_EQ(table.entries[2].flags, kChannelFlag5GHz | kChannelFlag80MHz);
  EXPECT_EQ(table.entries[3].channel, 0u);
  for (const auto& c : {Channel{6, 1, 1}, Channel{36, 2, 2}, Channel{149, 2, 3}}) {
    EXPECT_EQ(ChannelOf(c.number, ChannelFlagsOf(c)), c);
  }

  auto r22 = Record("en0", 22, nullptr, 0);
  ASSERT_EQ(InterfaceRequest(fd_, kInterfaceSetRequest, &r22), 0);
  EXPECT_EQ(DefaultWifiInterface()->Ssid(), "");

  // Scripted failures come first, then requests work again.
  FailNextInterfaceRequests(1);
  std::memset(ssid, 0, sizeof(ssid));
  EXPECT_EQ(InterfaceRequest(fd_, kInterfaceGetRequest, &r1), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(InterfaceRequest(fd_, kInterfaceGetRequest, &r1), 0);
}

}  // namespace
