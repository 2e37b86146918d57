// Cases that must wait for libcurl's fixed low-speed window or the 3 s
// logging threshold.
#include <gtest/gtest.h>

#include "ovx_http/http_client.h"
#include "test_server.h"
#include "testsupport/log_file.h"

namespace ovx_http {
namespace {

using ovx_http_test::TestServer;
using testsupport::GrepOwnLog;

// libcurl measures the speed over a window of a few seconds, so a pause of
// 10 s after the first bytes is not yet enough; 20 s is.
TEST(HttpClientSlowTest, StallMidBodyEndsThroughLowSpeedRule) {
  TestServer server;
  HttpClient client;
  const Response response = client.Get(server.Url("/stall/20000"), {});
  EXPECT_EQ(response.Error(), kTimeout);
  EXPECT_EQ(response.GetStatus(), -1);
  EXPECT_TRUE(response.GetBody().empty());
  EXPECT_EQ(GrepOwnLog("libcurl [").size(), 0u);
}

TEST(HttpClientSlowTest, LongRequestCostIsLoggedAtInfo) {
  TestServer server;
  HttpClient client;
  EXPECT_EQ(client.Get(server.Url("/delay/3100"), {}).Error(), kOk);
  const auto lines = GrepOwnLog("/delay/3100 request cost time 3.");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[I]"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace ovx_http
