// The driver guard over the fake computer of driver_testing, before a
// connect by address; in a process of its own, as the driver managers keep
// process-wide state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver_testing/driver_fixture.h"
#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "vexa/base/config.h"

namespace {

using orrin_test::RecordingConnectListener;

// The driver guard runs over the fake computer only while auto-install is on,
// and before the connect.
TEST(OrrinDriverTest, TheDriverCheckRunsFirstOnlyWhenAutoInstallIsOn) {
  const auto r = testsupport::RunInChild({}, [] {
    driver_testing::DriverFixture fixture;
    vexa::v1::Config::SetBindIp("127.0.0.1");
    auto listener = std::make_shared<RecordingConnectListener>();
    kvs::Orrin orrin("client-uuid", 0);
    orrin.SetListener(listener);
    const uint16_t port = testsupport::ClosedPort();
    orrin.EnableDriverAutoInstall(false);
    ASSERT_TRUE(orrin.Connect("127.0.0.1", port));
    ASSERT_TRUE(listener->WaitFor("connected"));
    EXPECT_TRUE(testsupport::GrepOwnLog("drivers has installed").empty());
    orrin.EnableDriverAutoInstall(true);
    ASSERT_TRUE(orrin.Connect("127.0.0.1", port));
    ASSERT_TRUE(listener->WaitFor("connected", 2));
    const auto lines = testsupport::ReadOwnLog();
    int check = -1;
    int connect = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      if (lines[i].find("drivers has installed") != std::string::npos) check = i;
      if (check >= 0 && connect < 0 && lines[i].find("connect vexa 127.0.0.1") != std::string::npos) connect = i;
    }
    EXPECT_GE(check, 0);
    EXPECT_GT(connect, check);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

}  // namespace
