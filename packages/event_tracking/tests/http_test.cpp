// The JSON poster and the upload-address lookup against the test cloud.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "cloud_peer/test_cloud.h"
#include "common/http_client.h"
#include "event_tracking/privacy_security.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"

namespace {

using cloud_peer::TestCloud;

constexpr char kHttpUpload[] = "/tracking/upload";

size_t LogLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

TEST(TrackingHttpClientTest, FinalStatusDecides) {
  struct Case {
    int status;
    bool ok;
  };
  const Case cases[] = {{200, true}, {204, true}, {304, true}, {399, true}, {400, false}, {500, false}};
  TestCloud cloud;
  tracking::HttpClient client(cloud.BaseUrl());
  client.SetHeader({{"X-Tormay-Appid", "first"}, {"X-Tormay-Ver", "2"}, {"X-Tormay-Appid", "second"}});
  const std::string body = "{\"$cp\":{},\"$sp\":[{\"$code\":\"a\",\"t\":\"\xc3\xa9\"}]}";
  for (const auto& c : cases) {
    cloud.SetReply("POST", kHttpUpload, c.status, c.status == 204 || c.status == 304 ? "" : "not json");
    const size_t before = cloud.Count("POST", kHttpUpload);
    EXPECT_EQ(client.PostJsonData(kHttpUpload, body), c.ok) << c.status;
    ASSERT_EQ(cloud.Count("POST", kHttpUpload), before + 1) << c.status;
  }
  for (const auto& request : cloud.Requests("POST", kHttpUpload)) {
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("X-Tormay-Appid"), "first");
    EXPECT_EQ(request.Header("X-Tormay-Ver"), "2");
    size_t appids = 0;
    for (const auto& [name, value] : request.headers) appids += name == "X-Tormay-Appid";
    EXPECT_EQ(appids, 1u);
  }
}

TEST(TrackingHttpClientTest, ClosedPortFails) {
  tracking::HttpClient client("http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()));
  EXPECT_FALSE(client.PostJsonData(kHttpUpload, "{}"));
}

TEST(TrackingHttpClientTest, CloseEndsAStalledPost) {
  TestCloud cloud;
  cloud.SetMode("POST", kHttpUpload, TestCloud::Mode::kStall);
  tracking::HttpClient client(cloud.BaseUrl());
  bool result = true;
  std::thread poster([&] { result = client.PostJsonData(kHttpUpload, "{}"); });
  ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("POST", kHttpUpload) == 1; }));
  client.Close();
  poster.join();
  EXPECT_FALSE(result);
  EXPECT_FALSE(client.PostJsonData(kHttpUpload, "{}"));
  cloud.Release("POST", kHttpUpload);
}

TEST(PrivacySecurityTest, AsksTheStrategyServiceForTheUploadAddress) {
  TestCloud cloud;
  tracking::PrivacySecurity lookup(cloud.BaseUrl());
  EXPECT_EQ(lookup.GetTrackingUrl(), cloud.TrackingUploadUrl());
  const auto requests = cloud.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/buz/strategy/ip");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].body, R"({"appcode":"viv-azoduredira","functype":"tormay"})");
}

TEST(PrivacySecurityTest, Replies) {
  struct Case {
    int status;
    std::string body;
    std::string url;
    const char* error;  // the error line, or nullptr for none
  };
  TestCloud cloud;
  const std::string up = "http://127.0.0.1:" + std::to_string(cloud.Port()) + "/up";
  const Case cases[] = {
      {200, "{\"data\":\"" + up + "\",\"other\":1}", up, nullptr},
      {200, "{\"data\":\"ftp://x y/\xc3\xa9\"}", "ftp://x y/\xc3\xa9", nullptr},
      {200, "{}", "", nullptr},
      {200, "not json", "", "Exception when json, "},
      {200, "{\"data\":5}", "", "Exception when json, "},
      {200, "[\"data\"]", "", "Exception when json, "},
      {200, "", "", "Exception when json, "},
      {500, "{\"data\":\"" + up + "\"}", "", "get url fail, status: 500, error: "},
      {404, "", "", "get url fail, status: 404, error: "},
  };
  tracking::PrivacySecurity lookup(cloud.BaseUrl());
  for (const auto& c : cases) {
    cloud.SetReply("POST", "/buz/strategy/ip", c.status, c.body);
    const size_t json_before = LogLines("Exception when json, ");
    const size_t fail_before = LogLines("get url fail, status: ");
    EXPECT_EQ(lookup.GetTrackingUrl(), c.url) << c.body;
    const std::string error = c.error ? c.error : "";
    EXPECT_EQ(LogLines("Exception when json, "), json_before + (error == "Exception when json, " ? 1 : 0)) << c.body;
    EXPECT_EQ(LogLines("get url fail, status: "), fail_before + (c.error && error != "Exception when json, " ? 1 : 0))
        << c.body;
    if (c.error) {
      EXPECT_EQ(LogLines(c.error) > 0, true) << c.body;
    }
  }
}

TEST(PrivacySecurityTest, ClosedPortLogsNoStatus) {
  tracking::PrivacySecurity lookup("http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()));
  EXPECT_EQ(lookup.GetTrackingUrl(), "");
  EXPECT_EQ(LogLines("get url fail, status: -1, error: "), 1u);
}

TEST(PrivacySecurityTest, CloseEndsAStalledLookup) {
  TestCloud cloud;
  cloud.SetMode("POST", "/buz/strategy/ip", TestCloud::Mode::kStall);
  tracking::PrivacySecurity lookup(cloud.BaseUrl());
  std::string url = "unset";
  std::thread asker([&] { url = lookup.GetTrackingUrl(); });
  ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("POST", "/buz/strategy/ip") == 1; }));
  const size_t fail_before = LogLines("get url fail");
  lookup.Close();
  asker.join();
  EXPECT_EQ(url, "");
  EXPECT_EQ(LogLines("get url fail"), fail_before);
  cloud.Release("POST", "/buz/strategy/ip");
}

TEST(PrivacySecurityTest, OriginIsCutToSchemeHostAndPort) {
  TestCloud cloud;
  {
    tracking::PrivacySecurity lookup("");
    EXPECT_EQ(LogLines(std::string("set strategy_origin: , use: ") + tracking::kStrategyOrigin), 1u);
  }
  const std::string configured = cloud.BaseUrl() + "/a/b?c=1";
  tracking::PrivacySecurity lookup(configured);
  EXPECT_EQ(LogLines("set strategy_origin: " + configured + ", use: " + cloud.BaseUrl()), 1u);
  EXPECT_EQ(lookup.GetTrackingUrl(), cloud.TrackingUploadUrl());
  ASSERT_EQ(cloud.Requests().size(), 1u);
  EXPECT_EQ(cloud.Requests()[0].target, "/buz/strategy/ip");
  EXPECT_EQ(std::string(tracking::kStrategyOrigin).rfind("https://", 0), 0u);
}

}  // namespace
