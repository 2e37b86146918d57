// The single reachability check of the application core and of the SDK,
// which share one probe, against loopback listeners.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "orrin/utils/network/network_tools.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "utils/network_tools.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct AppTools {
  static int Reach(const std::string& ip, uint16_t port, int type, int ms) {
    return utils::NetworkTools::CheckIpAndPortReach(ip, port, static_cast<utils::ProtocolType>(type), ms);
  }
  static int Tcp(const std::string& ip, uint16_t port, int ms) {
    return utils::NetworkTools::CheckIpAndPortReachForTcp(ip, port, ms);
  }
  static constexpr const char* kTag = "\"CorvaneClient\"";
  static constexpr const char* kExceptionLevel = "[W]";
};

struct SdkTools {
  static int Reach(const std::string& ip, uint16_t port, int type, int ms) {
    kvs::utils::NetworkTools tools;
    return tools.CheckIpAndPortReach(ip, port, static_cast<kvs::utils::ProtocolType>(type), ms);
  }
  static int Tcp(const std::string& ip, uint16_t port, int ms) {
    kvs::utils::NetworkTools tools;
    return tools.CheckIpAndPortReachForTcp(ip, port, ms);
  }
  static constexpr const char* kTag = "\"Orrin\"";
  static constexpr const char* kExceptionLevel = "[D]";
};

template <typename T>
class ReachTest : public ::testing::Test {};
using Kinds = ::testing::Types<AppTools, SdkTools>;
TYPED_TEST_SUITE(ReachTest, Kinds);

TYPED_TEST(ReachTest, OpenPortAnswersWellBeforeTheTimeout) {
  testsupport::OpenListener open;
  const auto start = Clock::now();
  EXPECT_EQ(TypeParam::Reach("127.0.0.1", open.Port(), 0, 20000), 0);
  EXPECT_LT(Clock::now() - start, milliseconds(10000));
  EXPECT_TRUE(open.HasPendingConnection());
}

TYPED_TEST(ReachTest, FailuresReturnOnlyAfterTheTimeout) {
  testsupport::FullListener full;
  const struct {
    const char* what;
    uint16_t port;
    int expected;
  } cases[] = {{"closed port", testsupport::ClosedPort(), ECONNREFUSED},
               {"full accept queue", full.Port(), ECANCELED}};
  for (const auto& c : cases) {
    const auto start = Clock::now();
    EXPECT_EQ(TypeParam::Tcp("127.0.0.1", c.port, 300), c.expected) << c.what;
    EXPECT_GE(Clock::now() - start, milliseconds(300)) << c.what;
  }
}

TYPED_TEST(ReachTest, OtherProtocolOpensNoSocket) {
  testsupport::OpenListener open;
  for (int type : {1, 2, 255, -1}) {
    EXPECT_EQ(TypeParam::Reach("127.0.0.1", open.Port(), type, 1000), 255) << type;
  }
  EXPECT_FALSE(open.HasPendingConnection());
}

TYPED_TEST(ReachTest, OnlyNumericAddressesAreTried) {
  testsupport::OpenListener open;
  const char* const names[] = {"localhost", "", "example.invalid", "127.0.0.1.", "127.1",
                               "256.1.1.1", "::1x", " 127.0.0.1", "127.0.0.1\n"};
  for (const char* name : names) {
    size_t before = 0;
    for (const auto& line : testsupport::GrepOwnLog("asio catch exception ")) {
      if (line.find(TypeParam::kTag) != std::string::npos && line.find(TypeParam::kExceptionLevel) != std::string::npos) {
        ++before;
      }
    }
    EXPECT_EQ(TypeParam::Tcp(name, open.Port(), 1000), 255) << name;
    size_t after = 0;
    for (const auto& line : testsupport::GrepOwnLog("asio catch exception ")) {
      if (line.find(TypeParam::kTag) != std::string::npos && line.find(TypeParam::kExceptionLevel) != std::string::npos) {
        ++after;
      }
    }
    EXPECT_EQ(after, before + 1) << name;
  }
  EXPECT_FALSE(open.HasPendingConnection());
  // Numeric IPv6 is accepted (whatever the connect then gives).
  EXPECT_NE(TypeParam::Tcp("::1", testsupport::ClosedPort(), 200), 255);
}

}  // namespace
