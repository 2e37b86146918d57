// Link-code resolution as a connector step, against the test cloud.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "cloud_peer/test_cloud.h"
#include "connection/connector/linkcode_connector/linkcode_connector.h"
#include "connector_test_support.h"
#include "orrin/utils/cloud/cloud_settings.h"
#include "testsupport/wait.h"

namespace {

using cloud_peer::TestCloud;
using connection::LinkCodeConnector;
using contest::LogCount;
using contest::RecordingHook;
using nlohmann::json;
using Calls = std::vector<std::pair<int, int>>;
using namespace std::chrono_literals;

constexpr char kTokenPath[] = "/api/pauth/token";
constexpr char kInfoPath[] = "/center/v2/api/client/linkCode/info";
// No caching: every resolution asks for a token.
constexpr char kToken[] = R"({"access_token":"tok","token_type":"bearer","expires_in":0})";

std::string InfoBody(const std::string& private_code) {
  return json{{"code", 200},
              {"message", "ok"},
              {"data",
               {{"linkCode", "LNK4827"},
                {"meetingCode", "MC-1"},
                {"pubWispCode", "PUB-2"},
                {"priWispCode", private_code},
                {"properties", json::object()}}}}
      .dump();
}

// The process-wide resolver reads the cloud settings on its first use: one
// cloud serves every test of the process.
TestCloud& Cloud() {
  static TestCloud* cloud = [] {
    auto* c = new TestCloud();
    kvs::utils::CloudSettings settings = kvs::utils::GetCloudSettings();
    settings.token_base_url = c->BaseUrl();
    settings.link_code_base_url = c->BaseUrl();
    settings.ca_file.clear();
    kvs::utils::SetCloudSettings(settings);
    return c;
  }();
  return *cloud;
}

class LinkCodeConnectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Cloud().SetReply("POST", kTokenPath, 200, kToken);
    Cloud().SetMode("POST", kTokenPath, TestCloud::Mode::kReply);
    Cloud().SetMode("GET", kInfoPath, TestCloud::Mode::kReply);
  }
  void TearDown() override { Cloud().Release("GET", kInfoPath); }
};

TEST_F(LinkCodeConnectorTest, AnswersBecomeStepResults) {
  const struct {
    const char* what;
    int token_status;
    int info_status;
    std::string info_body;
    bool stall;
    int hook_result;
    std::string pin;
  } cases[] = {
      {"private code", 200, 200, InfoBody("PRIV-77"), false, 0, "PRIV-77"},
      {"unknown code", 200, 200, R"({"code":400,"message":"linkCode 不存在","data":null})", false, -108, ""},
      {"information failed", 200, 500, "{}", false, -109, ""},
      {"token refused", 401, 200, InfoBody("PRIV-77"), false, -110, ""},
      {"no private code", 200, 200, InfoBody(""), false, -112, ""},
      {"stalled past the limit", 200, 200, InfoBody("PRIV-77"), true, -111, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Cloud().SetReply("POST", kTokenPath, c.token_status, c.token_status == 200 ? kToken : "{}");
    Cloud().SetReply("GET", kInfoPath, c.info_status, c.info_body);
    if (c.stall) Cloud().SetMode("GET", kInfoPath, TestCloud::Mode::kStall);
    LinkCodeConnector connector("LNK4827");
    connector.resolve_timeout_ms = 1000;
    RecordingHook hook;
    std::string pin_in_hook = "unset";
    hook.OnCall([&](int) { pin_in_hook = connector.GetPinCode(); });
    connector.SetStepHook(hook.Hook());
    // A resolution without a code but with status 0 logs 0.
    const std::string error_line = "parse link code error = " + std::to_string(c.hook_result == -112 ? 0 : c.hook_result);
    const size_t errors = LogCount(error_line);
    EXPECT_EQ(connector.SyncConnect(), 0);
    EXPECT_EQ(hook.Calls(), (Calls{{c.hook_result, 6}}));
    EXPECT_EQ(pin_in_hook, c.pin) << "stored before the hook runs";
    EXPECT_EQ(connector.GetPinCode(), c.pin);
    if (c.hook_result != 0) {
      EXPECT_EQ(LogCount(error_line), errors + 1);
    }
    if (c.stall) {
      Cloud().Release("GET", kInfoPath);
      Cloud().SetMode("GET", kInfoPath, TestCloud::Mode::kReply);
    }
  }
  EXPECT_GE(Cloud().Count("GET", kInfoPath), 5u);
}

TEST_F(LinkCodeConnectorTest, InjectedResolverStatuses) {
  const struct {
    int status;
    int result;
  } cases[] = {{5, -107}, {9, -100}, {4, -111}, {0, -112}};
  for (const auto& c : cases) {
    LinkCodeConnector connector("LNK4827");
    std::string asked;
    unsigned limit = 0;
    connector.resolver = [&](const std::string& code, unsigned timeout_ms) {
      asked = code;
      limit = timeout_ms;
      kvs::utils::LinkCodeInfo info;
      info.status = c.status;
      return info;
    };
    RecordingHook hook(false);
    connector.SetStepHook(hook.Hook());
    EXPECT_EQ(connector.SyncConnect(), 1) << "the hook refuses";
    EXPECT_EQ(hook.Calls(), (Calls{{c.result, 6}})) << c.status;
    EXPECT_EQ(asked, "LNK4827");
    EXPECT_EQ(limit, 4000u) << "the default limit";
  }
}

TEST_F(LinkCodeConnectorTest, EmptyCodeAndASecondRunThatFails) {
  const size_t infos = Cloud().Count("GET", kInfoPath);
  const size_t tokens = Cloud().Count("POST", kTokenPath);
  LinkCodeConnector empty("");
  RecordingHook hook;
  empty.SetStepHook(hook.Hook());
  EXPECT_EQ(empty.SyncConnect(), 2);
  EXPECT_TRUE(hook.Calls().empty());
  EXPECT_EQ(Cloud().Count("GET", kInfoPath), infos);
  EXPECT_EQ(Cloud().Count("POST", kTokenPath), tokens);

  Cloud().SetReply("GET", kInfoPath, 200, InfoBody("PRIV-88"));
  LinkCodeConnector connector("LNK4827");
  connector.SetStepHook(hook.Hook());
  EXPECT_EQ(connector.SyncConnect(), 0);
  EXPECT_EQ(connector.GetPinCode(), "PRIV-88");
  Cloud().SetReply("GET", kInfoPath, 500, "{}");
  EXPECT_EQ(connector.SyncConnect(), 0);
  EXPECT_EQ(connector.GetPinCode(), "");
  EXPECT_EQ(hook.Calls(), (Calls{{0, 6}, {-109, 6}}));
}

TEST_F(LinkCodeConnectorTest, CancelDuringAStalledLookupEndsAfterTheLimit) {
  Cloud().SetReply("GET", kInfoPath, 200, InfoBody("PRIV-77"));
  Cloud().SetMode("GET", kInfoPath, TestCloud::Mode::kStall);
  LinkCodeConnector connector("LNK4827");
  connector.resolve_timeout_ms = 1000;
  RecordingHook hook;
  connector.SetStepHook(hook.Hook());
  std::atomic<bool> returned{false};
  int result = -1;
  std::thread run([&] {
    result = connector.SyncConnect();
    returned = true;
  });
  const bool held = testsupport::WaitFor([&] { return Cloud().Held("GET", kInfoPath) >= 1 || returned; }, 20s);
  connector.Cancel();
  run.join();
  EXPECT_TRUE(held);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(hook.Calls().empty());
  EXPECT_EQ(connector.GetPinCode(), "");
}

}  // namespace
