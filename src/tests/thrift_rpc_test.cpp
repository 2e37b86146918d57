#include "utils/thrift_rpc/thrift_rpc.h"

#include <gtest/gtest.h>

#include <thread>

#include "LaunchDeamon/ipc/thrift/thrift_ipc_client.h"
#include "test_daemon.h"
#include "testsupport/ports.h"

namespace {

using Fields = std::vector<std::string>;

std::shared_ptr<launchdeamon::ThriftIPCClient> ClientOf(int port) {
  return std::make_shared<launchdeamon::ThriftIPCClient>("127.0.0.1", port);
}

TEST(ThriftRpcTest, InitPingsWithTheTokensAndFailsWithoutADaemon) {
  ThriftRpc nobody(ClientOf(testsupport::ClosedPort()));
  EXPECT_FALSE(nobody.Init("uuid-1"));

  daemon_peer::TestDaemon daemon(FAKE_HELPER_DAEMON, {});
  ASSERT_TRUE(daemon.running());
  ThriftRpc rpc(ClientOf(daemon.port()));
  EXPECT_TRUE(rpc.Init("uuid-1"));
  EXPECT_EQ(daemon.Calls(), (std::vector<Fields>{{"Ping"}}));
  EXPECT_TRUE(rpc.Init("uuid-2"));
  EXPECT_EQ(daemon.Calls().size(), 2u);
  // Later calls carry the second uuid and the daemon version.
  EXPECT_TRUE(rpc.GetDriversManager()->ResetAudioDriver());
  EXPECT_EQ(daemon.Calls().back(), (Fields{"ResetAudioDriver", "uuid-2", "R.0.5.14-b407ef"}));
}

struct ResetCase {
  const char* name;
  std::vector<std::string> answers;
  bool daemon;
  bool expected;
};

// The case's name in GoogleTest's listing.

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class ThriftRpcResetTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ThriftRpcResetTest, ResetAudioDriverIsTrueOnlyWhenTheDaemonDidIt) {
  const ResetCase& c = GetParam();
  std::unique_ptr<daemon_peer::TestDaemon> daemon;
  int port = testsupport::ClosedPort();
  if (c.daemon) {
    daemon = std::make_unique<daemon_peer::TestDaemon>(FAKE_HELPER_DAEMON, c.answers);
    ASSERT_TRUE(daemon->running());
    port = daemon->port();
  }
  ThriftRpc rpc(ClientOf(port));
  rpc.Init("uuid");
  EXPECT_EQ(rpc.GetDriversManager()->ResetAudioDriver(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ThriftRpcResetTest,
                         ::testing::Values(ResetCase{"Done", {}, true, true},
                                           ResetCase{"Refused", {"ResetAudioDriver=session:bad version:0"}, true, false},
                                           ResetCase{"NoDaemon", {}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThriftRpcTest, OneInstanceForEveryThread) {
  ThriftRpc* a = nullptr;
  ThriftRpc* b = nullptr;
  std::thread ta([&] { a = &ThriftRpc::GetInstance(); });
  std::thread tb([&] { b = &ThriftRpc::GetInstance(); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, &ThriftRpc::GetInstance());
  EXPECT_EQ(a->GetDriversManager(), ThriftRpc::GetInstance().GetDriversManager());
}

}  // namespace
