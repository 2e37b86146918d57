// Link-code resolution against the test cloud on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cloud_peer/test_cloud.h"
#include "kvlog/log.h"
#include "orrin/utils/base64/base64.h"
#include "orrin/utils/cloud/cloud_settings.h"
#include "orrin/utils/pincode/code_parser.h"
#include "orrin/utils/pincode/pincode.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

using namespace std::chrono_literals;
using cloud_peer::CloudOptions;
using cloud_peer::TestCloud;
using kvs::utils::CodeParser;
using kvs::utils::LinkCodeInfo;
using testsupport::GrepOwnLog;
using testsupport::WaitFor;

constexpr char kTokenPath[] = "/api/pauth/token";
constexpr char kInfoPath[] = "/center/v2/api/client/linkCode/info";
constexpr char kClientId[] = "5d0c1a8e-7b2f-4c11-9e3a-0f6b2d4c8a17";
constexpr char kClientSecret[] = "Cl1entS3cretXq9Z";
constexpr char kAccessToken[] = "AccessTok-7f3a9c";
constexpr char kMeetingPassword[] = "MeetPw-5512";
constexpr char kMasterPassword[] = "MasterPw-6634";
constexpr char kHotspotPassword[] = "HotPw-7781";
constexpr char kPrivateCode[] = "PrivCode-9920";
// The code the reply echoes.
constexpr char kEchoedLinkCode[] = "AB12";

std::string Credential() {
  const std::string plain = std::string(kClientId) + ":" + kClientSecret;
  return kvs::utils::base64_encode(reinterpret_cast<const uint8_t*>(plain.data()), static_cast<uint32_t>(plain.size()));
}

std::string TokenBody(const std::string& expires_in = "7200") {
  return std::string("{\"access_token\":\"") + kAccessToken + "\",\"token_type\":\"bearer\",\"expires_in\":" +
         expires_in + "}";
}

// The ten properties in reply order; `omit` leaves one out.
std::string InfoBody(const std::string& omit = "") {
  const std::pair<const char*, std::string> properties[] = {
      {"ss-hotspotSsid", "Zentor-AP"},    {"meetingPassword", kMeetingPassword},
      {"masterPassword", kMasterPassword}, {"ss-intranetIp", "192.168.1.20"},
      {"ss-vexaPort", "7382"},            {"ss-deviceName", "Room 4"},
      {"ss-hotspotIp", "192.168.49.1"},   {"ss-hotspotPassword", kHotspotPassword},
      {"userId", "user-77"},              {"ss-hotspotBssid", "aa:bb:cc:dd:ee:ff"},
  };
  std::string props;
  for (const auto& p : properties) {
    if (p.first == omit) continue;
    props += std::string(props.empty() ? "" : ",") + "\"" + p.first + "\":\"" + p.second + "\"";
  }
  return std::string(R"({"code":200,"message":"ok","data":{"linkCode":")") + kEchoedLinkCode +
         R"(","meetingCode":"MC-1",)" + R"("pubWispCode":"PUB-2","priWispCode":")" + kPrivateCode +
         R"(","properties":{)" + props + "}}}";
}

void PointSettingsAt(const std::string& token_origin, const std::string& info_origin, const std::string& ca_file = "") {
  kvs::utils::CloudSettings settings;
  settings.token_base_url = token_origin;
  settings.link_code_base_url = info_origin;
  settings.ca_file = ca_file;
  settings.client_id = kClientId;
  settings.client_secret = kClientSecret;
  kvs::utils::SetCloudSettings(settings);
}

size_t ParserLogCount(const std::string& text) { return GrepOwnLog(text).size(); }

// Dropped with the worker's closure: tells when an abandoned worker ended.
struct Sentinel {};

class CodeParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every line reaches the log, so the check below reads all of them.
    kvlog::v3::SetLevel(kvlog::v3::kTrace);
    cloud_.SetReply("POST", kTokenPath, 200, TokenBody());
    cloud_.SetReply("GET", kInfoPath, 200, InfoBody());
    PointSettingsAt(cloud_.BaseUrl(), cloud_.BaseUrl());
  }

  // Whatever the test did, the log at trace level holds none of the secrets.
  void TearDown() override {
    for (const std::string& secret :
         {std::string(kClientSecret), Credential(), std::string(kAccessToken), std::string(kMeetingPassword),
          std::string(kMasterPassword), std::string(kHotspotPassword), std::string(kPrivateCode),
          std::string(kEchoedLinkCode)}) {
      EXPECT_TRUE(GrepOwnLog(secret).empty()) << "log holds " << secret;
    }
  }

  TestCloud cloud_;
};

TEST_F(CodeParserTest, WireOfBothRequestsAndFullReply) {
  CodeParser parser;
  const LinkCodeInfo info = parser.Parse("AB&x=1#y", 5000ms);
  ASSERT_EQ(info.status, 0);

  const auto tokens = cloud_.Requests("POST", kTokenPath);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].Header("Authorization"), "Basic " + Credential());
  EXPECT_EQ(tokens[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(tokens[0].body, "grant_type=client_credentials");

  const auto infos = cloud_.Requests("GET", kInfoPath);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].Header("Authorization"), std::string("Bearer ") + kAccessToken);
  EXPECT_EQ(infos[0].ParamCount("linkCode"), 1u);
  EXPECT_EQ(infos[0].Param("linkCode"), "AB&x=1#y");
  EXPECT_EQ(infos[0].ParamCount("x"), 0u);
  EXPECT_EQ(infos[0].params.size(), 1u) << infos[0].query;

  EXPECT_EQ(info.meetingCode, "MC-1");
  EXPECT_EQ(info.pubWispCode, "PUB-2");
  EXPECT_EQ(info.priWispCode, kPrivateCode);
  const auto& extra = info.additionalInfo;
  EXPECT_EQ(extra.hotspotSsid, "Zentor-AP");
  EXPECT_EQ(extra.meetingPassword, kMeetingPassword);
  EXPECT_EQ(extra.masterPassword, kMasterPassword);
  EXPECT_EQ(extra.intranetIp, "192.168.1.20");
  EXPECT_EQ(extra.vexaPort, 7382);
  EXPECT_EQ(extra.deviceName, "Room 4");
  EXPECT_EQ(extra.hotspotIp, "192.168.49.1");
  EXPECT_EQ(extra.hotspotPassword, kHotspotPassword);
  EXPECT_EQ(extra.userId, "user-77");
  EXPECT_EQ(extra.hotspotBssid, "aa:bb:cc:dd:ee:ff");
  // The reply went to the trace log, masked.
  EXPECT_FALSE(GrepOwnLog("parse linkcode: ").empty());
  EXPECT_FALSE(GrepOwnLog("linkcode ***, meetingcode MC-1").empty());
  EXPECT_FALSE(GrepOwnLog("privatecode ***").empty());
  // The echoed code is masked too.
  EXPECT_TRUE(GrepOwnLog("\"linkCode\":\"AB12\"").empty());
}

TEST_F(CodeParserTest, TokenIsCachedUntilItExpires) {
  for (const std::string expires_in : {"7200", "\"7200\""}) {
    SCOPED_TRACE("expires_in " + expires_in);
    cloud_.SetReply("POST", kTokenPath, 200, TokenBody(expires_in));
    const size_t before = cloud_.Count("POST", kTokenPath);
    const size_t infos = cloud_.Count("GET", kInfoPath);
    auto offset = std::make_shared<std::atomic<int64_t>>(0);
    CodeParser::Timing timing;
    timing.token_clock = [offset] { return std::chrono::steady_clock::now() + std::chrono::seconds(offset->load()); };
    CodeParser parser(timing);
    EXPECT_EQ(parser.Parse("AB12", 5000ms).status, 0);
    *offset = 7100;
    EXPECT_EQ(parser.Parse("AB12", 5000ms).status, 0);
    EXPECT_EQ(cloud_.Count("POST", kTokenPath), before + 1);
    *offset = 7201;
    EXPECT_EQ(parser.Parse("AB12", 5000ms).status, 0);
    EXPECT_EQ(cloud_.Count("POST", kTokenPath), before + 2);
    EXPECT_EQ(cloud_.Count("GET", kInfoPath), infos + 3);
  }
}

TEST_F(CodeParserTest, InformationRepliesEndAsStatuses) {
  struct Row {
    const char* name;
    int http_status;
    std::string body;
    int status;
    const char* log;  // a line the case writes
  };
  const Row rows[] = {
      {"unknown code", 200, R"({"code":400,"message":"linkCode 不存在","data":null})", 3, "prease linkcode fail, result "},
      {"other error", 200, R"({"code":500,"message":"x","data":null})", 2, "prease linkcode fail, result "},
      {"not json", 200, "<html>bad gateway</html>", 2, "parse error "},
      {"no data", 200, R"({"code":200,"message":"ok"})", 2, "parse error "},
      {"data of wrong type", 200, R"({"code":200,"message":"ok","data":"x"})", 2, "parse error "},
      {"code not a number", 200, R"({"code":"400","message":"x","data":null})", 2, "parse error "},
      {"message not UTF-8", 200, "{\"code\":400,\"message\":\"linkCode \xff\",\"data\":null}", 2, "parse error "},
      {"HTTP 500", 500, InfoBody(), 1, "parse linkcode fail, ec: 0, status: 500"},
      {"HTTP 404", 404, "", 1, "parse linkcode fail, ec: 0, status: 404"},
  };
  CodeParser parser;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cloud_.SetReply("GET", kInfoPath, row.http_status, row.body);
    const size_t logged = ParserLogCount(row.log);
    const LinkCodeInfo info = parser.Parse("AB12", 5000ms);
    EXPECT_EQ(info.status, row.status);
    EXPECT_TRUE(info.meetingCode.empty());
    EXPECT_TRUE(info.priWispCode.empty());
    EXPECT_EQ(info.additionalInfo.vexaPort, 0);
    EXPECT_GT(ParserLogCount(row.log), logged);
  }
}

// A member missing or unreadable inside "properties" keeps what was read
// before it.
TEST_F(CodeParserTest, PropertiesReadUpToTheFirstFault) {
  cloud_.SetReply("GET", kInfoPath, 200, InfoBody("ss-deviceName"));
  CodeParser parser;
  const size_t logged = ParserLogCount("json error: ");
  const LinkCodeInfo info = parser.Parse("AB12", 5000ms);
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.priWispCode, kPrivateCode);
  const auto& extra = info.additionalInfo;
  EXPECT_EQ(extra.hotspotSsid, "Zentor-AP");
  EXPECT_EQ(extra.hotspotPassword, kHotspotPassword);
  EXPECT_EQ(extra.hotspotIp, "192.168.49.1");
  EXPECT_EQ(extra.intranetIp, "192.168.1.20");
  EXPECT_EQ(extra.vexaPort, 7382);
  EXPECT_EQ(extra.hotspotBssid, "aa:bb:cc:dd:ee:ff");
  EXPECT_EQ(extra.meetingPassword, kMeetingPassword);
  EXPECT_EQ(extra.masterPassword, kMasterPassword);
  EXPECT_EQ(extra.deviceName, "");
  EXPECT_EQ(extra.userId, "");
  EXPECT_EQ(ParserLogCount("json error: "), logged + 1);

  // A port beyond 16 bits is a fault too, not a truncated number.
  std::string body = InfoBody();
  body.replace(body.find("\"7382\""), 6, "\"99999\"");
  cloud_.SetReply("GET", kInfoPath, 200, body);
  const LinkCodeInfo wide = parser.Parse("AB12", 5000ms);
  EXPECT_EQ(wide.status, 0);
  EXPECT_EQ(wide.additionalInfo.vexaPort, 0);
  EXPECT_EQ(wide.additionalInfo.intranetIp, "192.168.1.20");
  EXPECT_EQ(wide.additionalInfo.hotspotBssid, "");
  EXPECT_EQ(ParserLogCount("json error: "), logged + 2);
}

TEST_F(CodeParserTest, TokenFailuresAreNotRetried) {
  struct Row {
    const char* name;
    int http_status;
    std::string body;
    const char* log;
  };
  const Row rows[] = {
      {"401", 401, R"({"error":"invalid_client"})", "get token fail, ec: 0, status: 401"},
      {"no access_token", 200, R"({"expires_in":7200})", "parse json fail, ec: "},
      {"not json", 200, "oops", "parse json fail, ec: "},
      {"negative expiry", 200, TokenBody("-5"), "parse json fail, ec: "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cloud_.SetReply("POST", kTokenPath, row.http_status, row.body);
    const size_t before = cloud_.Count("POST", kTokenPath);
    const size_t logged = ParserLogCount(row.log);
    CodeParser parser;
    EXPECT_EQ(parser.Parse("AB12", 5000ms).status, 2);
    EXPECT_EQ(cloud_.Count("POST", kTokenPath), before + 1);
    EXPECT_EQ(cloud_.Count("GET", kInfoPath), 0u);
    EXPECT_EQ(ParserLogCount(row.log), logged + 1);
  }
  // The failure line keeps its body but not the token in it.
  EXPECT_FALSE(GrepOwnLog("body: {\"access_token\":\"***\"").empty());
}

TEST_F(CodeParserTest, TokenRouteListeningLateIsRetried) {
  const size_t tries = ParserLogCount("try get token");
  CloudOptions late;
  late.defer_listen = true;
  TestCloud token_cloud(late);
  token_cloud.SetReply("POST", kTokenPath, 200, TokenBody());
  PointSettingsAt(token_cloud.BaseUrl(), cloud_.BaseUrl());
  CodeParser parser;
  token_cloud.ListenAfter(300ms);
  EXPECT_EQ(parser.Parse("AB12", 5000ms).status, 0);
  EXPECT_EQ(token_cloud.Count("POST", kTokenPath), 1u);
  // Refused connects were tried again (about every 20 ms) until it listened.
  EXPECT_GE(ParserLogCount("try get token"), tries + 2);
}

// Without a reply the token request is repeated until the window closes.
TEST_F(CodeParserTest, TokenRouteClosingGivesUpAfterTheWindow) {
  cloud_.SetMode("POST", kTokenPath, TestCloud::Mode::kClose);
  CodeParser::Timing timing;
  timing.token_retry_window = 300ms;
  CodeParser parser(timing);
  EXPECT_EQ(parser.Parse("AB12", 5000ms).status, 2);
  EXPECT_GE(cloud_.Count("POST", kTokenPath), 2u);
  EXPECT_EQ(cloud_.Count("GET", kInfoPath), 0u);
  EXPECT_FALSE(GrepOwnLog("get token fail, ec: ").empty());
}

TEST_F(CodeParserTest, TimeLimitPassesWhileTheReplyIsHeld) {
  cloud_.SetMode("GET", kInfoPath, TestCloud::Mode::kStall);
  CodeParser parser;
  const auto start = std::chrono::steady_clock::now();
  const LinkCodeInfo info = parser.Parse("AB12", 1000ms);
  EXPECT_EQ(info.status, 4);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 1000ms);
  EXPECT_EQ(cloud_.Held("GET", kInfoPath), 1u);
}

TEST_F(CodeParserTest, CancelEndsTheWaitWithStatusFive) {
  cloud_.SetMode("GET", kInfoPath, TestCloud::Mode::kStall);
  CodeParser parser;
  auto waiting = std::async(std::launch::async, [&] { return parser.Parse("AB12", 20000ms); });
  ASSERT_TRUE(WaitFor([&] { return cloud_.Held("GET", kInfoPath) == 1; }));
  const size_t detached = ParserLogCount("linkcode parser detach");
  parser.Cancel();
  EXPECT_EQ(waiting.get().status, 5);
  // It ended while the cloud still held the request.
  EXPECT_EQ(cloud_.Held("GET", kInfoPath), 1u);
  EXPECT_EQ(ParserLogCount("linkcode parser detach"), detached + 1);
}

TEST_F(CodeParserTest, DestroyingTheParserLeavesItsWorkerSafe) {
  cloud_.SetMode("GET", kInfoPath, TestCloud::Mode::kStall);
  auto parser = std::make_unique<CodeParser>();
  auto sentinel = std::make_shared<Sentinel>();
  std::weak_ptr<Sentinel> watch = sentinel;
  std::atomic<bool> called{false};
  auto flag = parser->Parse("AB12", [&called, sentinel](const LinkCodeInfo&) { called = true; });
  sentinel.reset();
  ASSERT_TRUE(flag);
  ASSERT_TRUE(WaitFor([&] { return cloud_.Held("GET", kInfoPath) == 1; }));
  parser.reset();
  EXPECT_FALSE(*flag);
  EXPECT_EQ(cloud_.Held("GET", kInfoPath), 1u);
  cloud_.Release("GET", kInfoPath);
  EXPECT_TRUE(WaitFor([&] { return watch.expired(); }));
  EXPECT_FALSE(called);
}

TEST_F(CodeParserTest, CallbackRunsOnTheWorker) {
  CodeParser parser;
  EXPECT_EQ(parser.Parse("AB12", std::function<void(const LinkCodeInfo&)>()), nullptr);
  EXPECT_EQ(cloud_.Requests().size(), 0u);

  cloud_.SetMode("POST", kTokenPath, TestCloud::Mode::kStall);
  std::promise<std::pair<int, std::thread::id>> delivered;
  auto flag = parser.Parse("AB12", [&delivered](const LinkCodeInfo& info) {
    delivered.set_value({info.status, std::this_thread::get_id()});
  });
  ASSERT_TRUE(flag);
  ASSERT_TRUE(WaitFor([&] { return cloud_.Held("POST", kTokenPath) == 1; }));
  EXPECT_TRUE(*flag);  // returned while the worker was still in its first request
  cloud_.Release("POST", kTokenPath);
  const auto result = delivered.get_future().get();
  EXPECT_EQ(result.first, 0);
  EXPECT_NE(result.second, std::this_thread::get_id());
  EXPECT_TRUE(WaitFor([&] { return !*flag; }));
}

// The first worker is abandoned inside GetToken while the second one asks
// for its own token; only the second reports.
TEST_F(CodeParserTest, SecondParseAbandonsTheFirst) {
  cloud_.SetMode("POST", kTokenPath, TestCloud::Mode::kStall);
  CodeParser parser;
  auto sentinel = std::make_shared<Sentinel>();
  std::weak_ptr<Sentinel> watch = sentinel;
  std::atomic<int> first_calls{0};
  auto first = parser.Parse("FIRST", [&first_calls, sentinel](const LinkCodeInfo&) { ++first_calls; });
  sentinel.reset();
  ASSERT_TRUE(WaitFor([&] { return cloud_.Held("POST", kTokenPath) == 1; }));

  std::promise<int> second_status;
  auto second = parser.Parse("SECOND", [&](const LinkCodeInfo& info) { second_status.set_value(info.status); });
  EXPECT_FALSE(*first);
  EXPECT_TRUE(*second);
  ASSERT_TRUE(WaitFor([&] { return cloud_.Held("POST", kTokenPath) == 2; }));
  cloud_.Release("POST", kTokenPath);
  EXPECT_EQ(second_status.get_future().get(), 0);
  EXPECT_TRUE(WaitFor([&] { return watch.expired(); }));
  EXPECT_EQ(first_calls, 0);
  const auto infos = cloud_.Requests("GET", kInfoPath);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].Param("linkCode"), "SECOND");
}

// No cloud runs in this process when it forks: the child starts its own.
TEST(ProcessWideParser, ReadsTheSettingsOfItsFirstCall) {
  const auto child = testsupport::RunInChild({}, [] {
    TestCloud cloud;
    cloud.SetReply("POST", kTokenPath, 200, TokenBody());
    cloud.SetReply("GET", kInfoPath, 200, InfoBody());
    PointSettingsAt(cloud.BaseUrl(), cloud.BaseUrl());
    EXPECT_EQ(kvs::utils::ParseLinkCode("AB12", 5000).status, 0);
    // Later settings do not reach the parser that already exists.
    PointSettingsAt("http://127.0.0.1:9", "http://127.0.0.1:9");
    const LinkCodeInfo again = kvs::utils::ParseLinkCode("AB12", 5000);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.additionalInfo.vexaPort, 7382);
    EXPECT_EQ(cloud.Count("POST", kTokenPath), 1u);
    EXPECT_EQ(cloud.Count("GET", kInfoPath), 2u);
  });
  EXPECT_TRUE(child.Ok()) << child.out << child.err;
}

TEST(CodeParserHttps, CaFileSettingDecidesTrust) {
  CloudOptions options;
  options.https = true;
  TestCloud cloud(options);
  cloud.SetReply("POST", kTokenPath, 200, TokenBody());
  cloud.SetReply("GET", kInfoPath, 200, InfoBody());
  {
    PointSettingsAt(cloud.BaseUrl(), cloud.BaseUrl(), "");
    CodeParser::Timing timing;
    timing.token_retry_window = 200ms;
    CodeParser parser(timing);
    EXPECT_EQ(parser.Parse("AB12", 5000ms).status, 2);
    EXPECT_TRUE(cloud.Requests().empty());
  }
  PointSettingsAt(cloud.BaseUrl(), cloud.BaseUrl(), cloud.CaFile());
  CodeParser parser;
  const LinkCodeInfo info = parser.Parse("AB12", 5000ms);
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.meetingCode, "MC-1");
  EXPECT_EQ(cloud.Count("POST", kTokenPath), 1u);
}

}  // namespace
