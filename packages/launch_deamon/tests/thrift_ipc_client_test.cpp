#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LaunchDeamon/ipc/thrift/thrift_ipc_client.h"
#include "LaunchDeamon/modules/drivers_manager/ipc/thrift/thrift_drivers_manager_ipc_client_adapter.h"
#include "ipc_services_types.h"
#include "test_daemon.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"

namespace {

using launchdeamon::ThriftDriversManagerIPCClientAdapter;
using launchdeamon::ThriftIPCClient;
using Fields = std::vector<std::string>;

const char* const kVersion = "R.0.5.14-b407ef";
const char* const kUuid = "6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B";

size_t Logged(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

std::shared_ptr<ThriftIPCClient> ClientOf(int port, int io_timeout_ms = 5000) {
  auto client = std::make_shared<ThriftIPCClient>("127.0.0.1", port, io_timeout_ms);
  client->Init(1000, kUuid, kVersion);
  return client;
}

TEST(ThriftIpcClientTest, EveryCallReachesTheDaemonWithTokensAndArguments) {
  daemon_peer::TestDaemon daemon(FAKE_HELPER_DAEMON, {});
  ASSERT_TRUE(daemon.running());
  auto client = ClientOf(daemon.port());
  EXPECT_EQ(client->Ping(), 0);
  EXPECT_EQ(client->InstallAudioDriver(), 0);
  EXPECT_EQ(client->ResetAudioDriver(), 0);
  EXPECT_EQ(client->InstallCameraDriver(), 0);
  EXPECT_EQ(client->UnInstallCameraDriver(), 0);
  EXPECT_EQ(client->EnableService("", ""), 0);
  EXPECT_EQ(client->DisableService("ostrell.audio", "--now -v"), 0);
  EXPECT_EQ(client->EnableDriver("camera"), 0);
  EXPECT_EQ(client->DisableDriver("audio driver"), 0);
  std::vector<Fields> expected{
      {"Ping"},
      {"InstallAudioDriver", kUuid, kVersion},
      {"ResetAudioDriver", kUuid, kVersion},
      {"InstallCameraDriver", kUuid, kVersion},
      {"UnInstallCameraDriver", kUuid, kVersion},
      {"EnableService", kUuid, kVersion, "", ""},
      {"DisableService", kUuid, kVersion, "ostrell.audio", "--now -v"},
      {"EnableDriver", kUuid, kVersion, "camera"},
      {"DisableDriver", kUuid, kVersion, "audio driver"},
  };
  EXPECT_EQ(daemon.Calls(), expected);

  // Empty tokens are still sent.
  client->Init(1000, "", "");
  EXPECT_EQ(client->ResetAudioDriver(), 0);
  EXPECT_EQ(daemon.Calls().back(), (Fields{"ResetAudioDriver", "", ""}));
}

TEST(ThriftIpcClientTest, EachCallHasItsOwnConnectionAndALaterInitChangesTheTokens) {
  daemon_peer::TestDaemon daemon(FAKE_HELPER_DAEMON, {});
  ASSERT_TRUE(daemon.running());
  auto client = ClientOf(daemon.port());
  size_t before = daemon.Connections();
  EXPECT_EQ(client->ResetAudioDriver(), 0);
  EXPECT_EQ(client->ResetAudioDriver(), 0);
  EXPECT_EQ(daemon.Connections(), before + 2);

  client->Init(1000, "second-uuid", kVersion);
  EXPECT_EQ(client->EnableDriver("camera"), 0);
  EXPECT_EQ(daemon.Calls().back(), (Fields{"EnableDriver", "second-uuid", kVersion, "camera"}));
}

// Accepts one connection per reply, reads a Ping call on each and answers
// it with that reply's bytes.
class PlainListener {
 public:
  explicit PlainListener(std::string reply) : PlainListener(std::vector<std::string>{std::move(reply)}) {}
  explicit PlainListener(std::vector<std::string> replies) : replies_(std::move(replies)) {
    uint16_t port = 0;
    fd_ = testsupport::ListenLoopback(1, port);
    port_ = port;
    thread_ = std::thread([this] { Serve(); });
  }
  ~PlainListener() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  // Waits for the listener to finish; the bytes of the calls.
  std::string Received() {
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  void Serve() {
    for (const std::string& reply : replies_) {
      int conn = ::accept(fd_, nullptr, nullptr);
      if (conn < 0) return;
      timeval tv{5, 0};
      ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      // A Ping call is 17 bytes: header, name, sequence id, field stop.
      char buf[256];
      const size_t end = received_.size() + 17;
      while (received_.size() < end) {
        ssize_t n = ::recv(conn, buf, std::min(sizeof buf, end - received_.size()), 0);
        if (n <= 0) break;
        received_.append(buf, static_cast<size_t>(n));
      }
      // The whole reply in one piece, so that the client's buffer takes it at once.
      ::send(conn, reply.data(), reply.size(), MSG_NOSIGNAL);
      // Wait for the client to close.
      while (::recv(conn, buf, sizeof buf, 0) > 0) {
      }
      ::close(conn);
    }
  }

  std::vector<std::string> replies_;
  int fd_ = -1;
  int port_ = 0;
  std::string received_;
  std::thread thread_;
};

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(ThriftIpcClientTest, PingOnTheWireAndALenientReply) {
  // Reply to Ping with an unknown string field 5 ("abc") before the stop.
  std::string reply = Bytes({0x80, 0x01, 0x00, 0x02, 0, 0, 0, 4}) + "Ping" + Bytes({0, 0, 0, 0}) +
                      Bytes({11, 0, 5, 0, 0, 0, 3}) + "abc" + Bytes({0});
  PlainListener listener(reply);
  auto client = ClientOf(listener.port());
  EXPECT_EQ(client->Ping(), 0);
  std::string expected = Bytes({0x80, 0x01, 0x00, 0x01, 0, 0, 0, 4}) + "Ping" + Bytes({0, 0, 0, 0}) + Bytes({0});
  EXPECT_EQ(listener.Received(), expected);
}

TEST(ThriftIpcClientTest, MalformedRepliesAreCodeSeven) {
  std::string header = Bytes({0x80, 0x01, 0x00, 0x02, 0, 0, 0, 4}) + "Ping" + Bytes({0, 0, 0, 0});
  std::string nested = header;
  for (int i = 0; i < 200; ++i) nested += Bytes({12, 0, 1});  // struct field 1, nested
  struct Case {
    const char* name;
    std::string reply;
  };
  for (const Case& c : {Case{"truncated", header.substr(0, 10)}, Case{"bad version", Bytes({0x12, 0x34, 0, 2})},
                        Case{"nested too deep", nested}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.name);
    PlainListener listener(c.reply);
    auto client = ClientOf(listener.port(), 1000);
    EXPECT_EQ(client->Ping(), 7);
  }
}

// Nothing a reply left in the client's buffers reaches the next call, which
// runs on a new connection.
TEST(ThriftIpcClientTest, BytesLeftByAReplyNeverReachTheNextCall) {
  const std::string ping_reply = Bytes({0x80, 0x01, 0x00, 0x02, 0, 0, 0, 4}) + "Ping" + Bytes({0, 0, 0, 0, 0});
  // A complete exception message for Ping: read first, it would fail the call.
  const std::string stale = Bytes({0x80, 0x01, 0x00, 0x03, 0, 0, 0, 4}) + "Ping" + Bytes({0, 0, 0, 0}) +
                            Bytes({11, 0, 1, 0, 0, 0, 5}) + "stale" + Bytes({8, 0, 2, 0, 0, 0, 1, 0});
  struct Case {
    const char* name;
    std::string first_reply;
    int first_result;
  };
  const Case cases[] = {
      {"malformed", Bytes({0x80, 0x02, 0x00, 0x02}) + stale, 7},
      {"over-long", ping_reply + stale, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainListener listener(std::vector<std::string>{c.first_reply, ping_reply});
    auto client = ClientOf(listener.port(), 1000);
    EXPECT_EQ(client->Ping(), c.first_result);
    size_t stale_lines = Logged("ipc call method failed, err message = stale");
    EXPECT_EQ(client->Ping(), 0);
    EXPECT_EQ(Logged("ipc call method failed, err message = stale"), stale_lines);
    const std::string call = Bytes({0x80, 0x01, 0x00, 0x01, 0, 0, 0, 4}) + "Ping" + Bytes({0, 0, 0, 0}) + Bytes({0});
    EXPECT_EQ(listener.Received(), call + call) << "each call went out whole on its own connection";
  }
}

TEST(ThriftIpcClientTest, NoDaemonIsCodeSixWithOneLineAndTheLibrarysOwnDiagnostics) {
  auto client = std::make_shared<ThriftIPCClient>("127.0.0.1", testsupport::ClosedPort());
  size_t open_failed = Logged("socket open failed, err message = ");
  size_t thrift_lines = Logged("thrift: ");
  client->Init(5, kUuid, kVersion);
  EXPECT_EQ(client->Ping(), 6);
  EXPECT_EQ(Logged("socket open failed, err message = "), open_failed + 1);
  EXPECT_GT(Logged("thrift: "), thrift_lines);
}

TEST(ThriftIpcClientTest, BeforeInitACallFailsToOpen) {
  ThriftIPCClient client("127.0.0.1", testsupport::ClosedPort());
  EXPECT_EQ(client.Ping(), 6);
}

struct FailureCase {
  std::string name;
  std::string answer;  // for ResetAudioDriver
  int expected;
  std::string logged;  // error text, "" for none
};

// The case's name in GoogleTest's listing.

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ThriftIpcFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ThriftIpcFailureTest, ResultCodeAndTheNextCall) {
  const FailureCase& c = GetParam();
  daemon_peer::TestDaemon daemon(FAKE_HELPER_DAEMON, {"ResetAudioDriver=" + c.answer});
  ASSERT_TRUE(daemon.running());
  auto client = ClientOf(daemon.port(), 300);
  ThriftDriversManagerIPCClientAdapter adapter(client);
  size_t before = c.logged.empty() ? 0 : Logged(c.logged);
  EXPECT_EQ(adapter.ResetAudioDriver(), c.expected);
  if (!c.logged.empty()) {
    EXPECT_EQ(Logged(c.logged), before + 1);
  }
  // Nothing is kept from the failed call: the next one opens anew.
  size_t connections = daemon.Connections();
  EXPECT_EQ(client->Ping(), 0);
  EXPECT_EQ(daemon.Connections(), connections + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThriftIpcFailureTest,
    ::testing::Values(
        FailureCase{"Answered", "ok", 0, ""},
        FailureCase{"Refused", "session:bad version:7", 8, "ipc call method failed, err message = bad version"},
        FailureCase{"RefusedWithTheOtherCode", "session:bad version:0", 8,
                    "ipc call method failed, err message = bad version"},
        FailureCase{"ApplicationException", "application:no such driver", 7,
                    "ipc call method failed, err message = no such driver"},
        FailureCase{"ClosedUnanswered", "close", 7, "ipc call method failed, err message = "},
        FailureCase{"NeverAnswers", "hang", 7, "ipc call method failed, err message = "}),
    [](const auto& info) { return info.param.name; });

TEST(ThriftIpcClientTest, AdapterLogsEachOperationWithoutItsArgumentsAndPassesResultsOn) {
  daemon_peer::TestDaemon daemon(FAKE_HELPER_DAEMON, {"EnableDriver=session:refused:1", "DisableService=close"});
  ASSERT_TRUE(daemon.running());
  ThriftDriversManagerIPCClientAdapter adapter(ClientOf(daemon.port()));
  size_t enable_service = Logged("call EnableService");
  EXPECT_EQ(adapter.InstallAudioDriver(), 0);
  EXPECT_EQ(adapter.InstallCameraDriver(), 0);
  EXPECT_EQ(adapter.UnInstallCameraDriver(), 0);
  EXPECT_EQ(adapter.EnableService("secret-service", "secret-args"), 0);
  EXPECT_EQ(adapter.DisableService("x", "y"), 7);
  EXPECT_EQ(adapter.EnableDriver("camera"), 8);
  EXPECT_EQ(adapter.DisableDriver("camera"), 0);
  EXPECT_EQ(Logged("call EnableService"), enable_service + 1);
  for (const char* text : {"call DisableService", "call EnableDriver", "call DisableDriver"}) {
    EXPECT_FALSE(testsupport::GrepOwnLog(text).empty()) << text;
  }
  EXPECT_TRUE(testsupport::GrepOwnLog("secret-").empty());
}

TEST(ThriftIpcTextsTest, TokensExceptionAndCodeTexts) {
  ipc::session::ThriftSessionTokens tokens;
  tokens.__set_uuid("U");
  tokens.__set_version("V");
  std::ostringstream out;
  tokens.printTo(out);
  EXPECT_EQ(out.str(), "ThriftSessionTokens(uuid=U, version=V)");

  ipc::session::ThriftSessionException e;
  e.message = "M";
  e.err_code = ipc::session::ThriftSessionErrorCode::VERSION_NOT_MATCH;
  EXPECT_STREQ(e.what(),
               "TException - service has thrown: ThriftSessionException(message=M, err_code=VERSION_NOT_MATCH)");
  EXPECT_EQ(ipc::session::to_string(static_cast<ipc::session::ThriftSessionErrorCode::type>(5)), "5");
}

TEST(ThriftIpcDefaultPortTest, TheDaemonsOwnPort) {
  daemon_peer::TestDaemon daemon(FAKE_HELPER_DAEMON, {}, /*own_port=*/true);
  ASSERT_TRUE(daemon.running());
  ThriftIPCClient client;
  client.Init(1000, kUuid, kVersion);
  EXPECT_EQ(client.Ping(), 0);
  EXPECT_EQ(daemon.Calls(), (std::vector<Fields>{{"Ping"}}));
}

}  // namespace
