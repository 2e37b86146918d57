// The request context's choice of requester and its stop; the time limit of
// the HTTP-library requester; the Qt requester's refusals and its resolver;
// secrets kept out of the requesters' log lines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>

#include "cloud_peer/test_cloud.h"
#include "http_test_support.h"
#include "request/component/dns/dns_requester.h"
#include "request/component/http/ovx_http_requester/ovx_http_requester.h"
#include "request/component/http/qt_http_requester/qt_http_requester.h"
#include "request/mask_secrets.h"
#include "request/request_context.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/ports.h"
#include "utils/thread_pool/thread_pool.h"

namespace {

using cloud_peer::TestCloud;
using httptest::Call;
using httptest::Recorder;
using request::IHttpRequester;

TEST(RequestContextTest, EnvironmentChoosesTheRequester) {
  httptest::App();
  struct Case {
    std::optional<std::string> value;
    bool qt;
  };
  const Case cases[] = {{std::nullopt, false}, {"", false}, {"QT", false}, {"Qt", false}, {"qt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("<unset>"));
    testsupport::EnvGuard env("OVX_HTTP_PIMPL", c.value);
    const std::string env_line = "env OVX_HTTP_PIMPL: " + c.value.value_or("");
    const std::string use_line = c.qt ? "use http client pimpl: qt" : "use http client pimpl: ovx_http";
    // Prefix lines count too; only the growth matters.
    const size_t env_before = httptest::LogCount(env_line);
    const size_t use_before = httptest::LogCount(use_line);
    auto context = std::make_shared<request::RequestContext>();
    EXPECT_GE(httptest::LogCount(env_line), env_before + 1);
    EXPECT_EQ(httptest::LogCount(use_line), use_before + 1);
    IHttpRequester* requester = context->http_requester.data();
    EXPECT_EQ(dynamic_cast<request::QtHttpRequester*>(requester) != nullptr, c.qt);
    EXPECT_EQ(dynamic_cast<request::OvxHttpRequester*>(requester) != nullptr, !c.qt);
    ASSERT_NE(context->thread_pool, nullptr);
    ASSERT_NE(context->dns_requester, nullptr);
  }
}

TEST(RequestContextTest, StopTwiceThenQtRefusesAndOvxEndsWithTransferError) {
  httptest::App();
  TestCloud cloud;
  cloud.SetReply("GET", "/x", 200, "x");
  for (const bool qt : {false, true}) {
    SCOPED_TRACE(qt ? "qt" : "ovx");
    testsupport::EnvGuard env("OVX_HTTP_PIMPL", std::string(qt ? "qt" : ""));
    auto context = std::make_shared<request::RequestContext>();
    context->Stop();
    context->Stop();
    Recorder rec;
    const bool accepted = context->http_requester->Get(cloud.BaseUrl(), "/x", rec.Callback());
    if (qt) {
      EXPECT_FALSE(accepted);
    } else {
      ASSERT_TRUE(accepted);
      const Call call = rec.WaitOne();
      EXPECT_EQ(call.code, request::kTransferError);
      EXPECT_EQ(call.body, "");
    }
  }
  // Only the two refused or aborted calls were made; none reached the cloud.
  EXPECT_EQ(cloud.Count("GET", "/x"), 0u);
}

class OvxTimeLimitTest : public ::testing::Test {
 protected:
  std::shared_ptr<utils::ThreadPool> pool_ = std::make_shared<utils::ThreadPool>(0, 5);
  std::shared_ptr<request::DnsRequester> dns_ = std::make_shared<request::DnsRequester>();
  request::OvxHttpRequester requester_{pool_, dns_};
  TestCloud cloud_;
};

TEST_F(OvxTimeLimitTest, FailedTimedPostIsRetriedOnce) {
  cloud_.SetMode("POST", "/c", TestCloud::Mode::kClose);
  const std::string retry = cloud_.BaseUrl() + "/c error: 14, will retry";
  const size_t before = httptest::LogCount(retry);
  Recorder rec;
  ASSERT_TRUE(requester_.PostJson(cloud_.BaseUrl(), "/c", "{}", rec.Callback(), 4000));
  const Call call = rec.WaitOne();
  EXPECT_EQ(call.code, request::kTransferError);
  EXPECT_EQ(cloud_.Count("POST", "/c"), 2u);
  EXPECT_EQ(httptest::LogCount(retry), before + 1);
  EXPECT_EQ(rec.Count(), 1u);
}

TEST_F(OvxTimeLimitTest, NoLimitMeansOneAttempt) {
  cloud_.SetMode("POST", "/n", TestCloud::Mode::kClose);
  for (const long limit : {-1L, 0L}) {
    SCOPED_TRACE(limit);
    const size_t before_retry = httptest::LogCount("will retry");
    const size_t before = cloud_.Count("POST", "/n");
    Recorder rec;
    ASSERT_TRUE(requester_.PostJson(cloud_.BaseUrl(), "/n", "{}", rec.Callback(), limit));
    EXPECT_EQ(rec.WaitOne().code, request::kTransferError);
    EXPECT_EQ(cloud_.Count("POST", "/n"), before + 1);
    EXPECT_EQ(httptest::LogCount("will retry"), before_retry);
  }
}

TEST_F(OvxTimeLimitTest, AnErrorStatusIsNotRetried) {
  cloud_.SetReply("GET", "/s", 500, "down");
  Recorder rec;
  ASSERT_TRUE(requester_.Get(cloud_.BaseUrl(), "/s", IHttpRequester::QueryMap{{"a", "1"}}, {}, rec.Callback(), 4000));
  const Call call = rec.WaitOne();
  EXPECT_EQ(call.code, request::kServerError);
  EXPECT_EQ(call.body, "down");
  EXPECT_EQ(cloud_.Count("GET", "/s"), 1u);
}

class QtRequesterTest : public ::testing::Test {
 protected:
  void SetUp() override { httptest::App(); }
  std::shared_ptr<utils::ThreadPool> pool_ = std::make_shared<utils::ThreadPool>(0, 5);
  std::shared_ptr<request::DnsRequester> dns_ = std::make_shared<request::DnsRequester>();
};

TEST_F(QtRequesterTest, UrlWithoutHttpSchemeIsRefused) {
  request::QtHttpRequester requester(pool_, dns_);
  Recorder rec;
  for (const std::string url : {"ftp://127.0.0.1", "127.0.0.1:80", "", "HTTPX://a"}) {
    EXPECT_FALSE(requester.Get(url, "/", rec.Callback())) << url;
  }
  httptest::Turn([] { return true; });
  EXPECT_EQ(rec.Count(), 0u);
}

TEST_F(QtRequesterTest, CallBeforeTheLoopRunsGoesOutOnceItRuns) {
  TestCloud cloud;
  cloud.SetReply("GET", "/early", 200, "early");
  request::QtHttpRequester requester(pool_, dns_);
  Recorder rec;
  ASSERT_TRUE(requester.Get(cloud.BaseUrl(), "/early", rec.Callback()));
  // Sending happens on this thread only, so nothing can be out yet.
  EXPECT_EQ(cloud.Count("GET", "/early"), 0u);
  const Call call = rec.WaitOne();
  EXPECT_EQ(call.code, request::kSuccess);
  EXPECT_EQ(call.body, "early");
  EXPECT_EQ(cloud.Count("GET", "/early"), 1u);
}

TEST_F(QtRequesterTest, DestroyedWithAReplyInFlightCallsNothing) {
  TestCloud cloud;
  cloud.SetMode("GET", "/held", TestCloud::Mode::kStall);
  Recorder rec;
  {
    request::QtHttpRequester requester(pool_, dns_);
    ASSERT_TRUE(requester.Get(cloud.BaseUrl(), "/held", rec.Callback()));
    ASSERT_TRUE(httptest::Turn([&] { return cloud.Held("GET", "/held") == 1; }));
  }
  cloud.Release("GET", "/held");
  httptest::Turn([] { return true; });
  EXPECT_EQ(rec.Count(), 0u);
}

TEST(QtRequesterDnsTest, HostThatCannotResolveIsCalledBackOnTheResolverThread) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    ASSERT_EQ(testsupport::Shell("ip addr add 198.51.100.1/24 dev kvd0").rfind("ERR", 0), std::string::npos);
    ASSERT_EQ(testsupport::UseLoopbackResolver(""), "");
    httptest::App();
    auto pool = std::make_shared<utils::ThreadPool>(0, 5);
    auto dns = std::make_shared<request::DnsRequester>();
    request::QtHttpRequester requester(pool, dns);
    Recorder rec;
    ASSERT_TRUE(requester.Get("http://nowhere.invalid:8080", "/x", rec.Callback()));
    const Call call = rec.WaitOne();
    EXPECT_EQ(call.code, request::kDnsResolveFailed);
    EXPECT_EQ(call.body, "");
    EXPECT_EQ(call.thread, "dns_resolver");
    dns->Stop();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

bool LogHoldsAny(const std::vector<std::string>& secrets) {
  for (const auto& line : testsupport::ReadOwnLog()) {
    for (const auto& s : secrets) {
      if (line.find(s) != std::string::npos) return true;
    }
  }
  return false;
}

TEST(RequesterLogTest, TokensNeverReachTheLog) {
  httptest::App();
  auto pool = std::make_shared<utils::ThreadPool>(0, 5);
  auto dns = std::make_shared<request::DnsRequester>();
  TestCloud cloud;
  cloud.SetReply("POST", "/login", 200, R"({"code":200,"data":{"accessToken":"AT1","refreshToken":"RT1"}})");
  {
    request::QtHttpRequester qt(pool, dns);
    Recorder rec;
    ASSERT_TRUE(qt.PostJson(cloud.BaseUrl(), "/login", "{}", rec.Callback(), -1));
    const Call call = rec.WaitOne();
    EXPECT_EQ(call.code, request::kSuccess);
    EXPECT_NE(call.body.find("AT1"), std::string::npos);  // the caller gets the body as it came
  }
  {
    request::OvxHttpRequester ovx(pool, dns);
    Recorder rec;
    const std::string url = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
    ASSERT_TRUE(ovx.PostJson(url, "/refresh", R"({"refreshToken":"RT2","mobileCaptcha":"C3"})", rec.Callback(), 4000));
    EXPECT_EQ(rec.WaitOne().code, request::kNetworkError);
  }
  const auto res_lines = testsupport::GrepOwnLog("request url [" + cloud.BaseUrl() + "/login] res: ");
  ASSERT_EQ(res_lines.size(), 1u);
  EXPECT_NE(res_lines[0].find(R"("accessToken":"***")"), std::string::npos) << res_lines[0];
  const auto post_lines = testsupport::GrepOwnLog("/refresh {\"refreshToken\":\"***\",\"mobileCaptcha\":\"***\"} error: 8");
  EXPECT_EQ(post_lines.size(), 1u);
  EXPECT_FALSE(LogHoldsAny({"AT1", "RT1", "RT2", "C3"}));
  dns->Stop();
}

TEST(MaskSecretsTest, ValuesOfSecretKeysRead3Stars) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {R"({"code":200,"data":{"accessToken":"AT1","refreshToken":"RT1","expiresIn":7200}})",
       R"({"code":200,"data":{"accessToken":"***","refreshToken":"***","expiresIn":7200}})"},
      {R"({"token" : "a\"b", "x":"token"})", R"({"token" : "***", "x":"token"})"},
      {R"({"mobile":"138","mobileCaptcha":246810})", R"({"mobile":"138****","mobileCaptcha":***})"},
      // Broken or cut bodies.
      {R"({"accessToken":"AT1","refreshToken":"RT)", R"({"accessToken":"***","refreshToken":"***")"},
      {R"(junk "refreshToken":RT9 more)", R"(junk "refreshToken":*** more)"},
      {R"("accessToken")", R"("accessToken")"},
      {R"("accessToken":)", R"("accessToken":)"},
      // Other keys that contain a secret key's name are left alone.
      {R"({"myToken":"v","tokenType":"w","Token":"u"})", R"({"myToken":"v","tokenType":"w","Token":"u"})"},
      {R"({"token":{"refreshToken":"R"}})", R"({"token":{"refreshToken":"***"}})"},
      {"", ""},
      {"plain text", "plain text"},
  };
  for (const auto& c : cases) EXPECT_EQ(request::MaskSecrets(c.in), c.out) << c.in;
}

TEST(MaskSecretsTest, AuthorisationCodesRead3Stars) {
  const std::pair<std::string, std::string> cases[] = {
      {"window.wx_errcode=405;window.wx_code='C1';", "window.wx_errcode=405;window.wx_code=***;"},
      {"window.wx_code = 'C1'", "window.wx_code =***"},
      {"window.wx_code", "window.wx_code"},
      {"http://h/api/auth/weixin/token/code/wx1?code=C1", "http://h/api/auth/weixin/token/code/wx1?code=***"},
      {"/p?a=1&code=C1&b=2#f", "/p?a=1&code=***&b=2#f"},
      {R"({"data":"https://h/cb?code=C1"})", R"({"data":"https://h/cb?code=***"})"},
      {"/p?code=", "/p?code=***"},
      // Names that only end in "code" are left alone.
      {"/p?qrcode=Q1&wx_code=Q2", "/p?qrcode=Q1&wx_code=Q2"},
      {R"({"code":200})", R"({"code":200})"},
  };
  for (const auto& c : cases) EXPECT_EQ(request::MaskSecrets(c.first), c.second) << c.first;
}

// A mobile number shows as the user panel shows it, wherever the log meets
// it: request bodies, replies, cut bodies, numbers not quoted.
TEST(MaskSecretsTest, MobileNumbersShowOnlyTheirEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"mobile":"13812345678","mobileCaptcha":"123456"})", R"({"mobile":"138****5678","mobileCaptcha":"***"})"},
      {R"({"mobile":"13812345678","type":5})", R"({"mobile":"138****5678","type":5})"},
      {R"({"code":200,"data":{"userId":"u1","mobile" : "13900001111","displayName":""}})",
       R"({"code":200,"data":{"userId":"u1","mobile" : "139****1111","displayName":""}})"},
      {R"({"mobile":13812345678})", R"({"mobile":138****5678})"},
      {R"(Post https://h/api/auth/login/mobile {"mobile":"1381234)", R"(Post https://h/api/auth/login/mobile {"mobile":"138****)"},
      {R"({"mobile":"+8613812345678"})", R"({"mobile":"+86****5678"})"},
      {R"({"mobile":"1381"})", R"({"mobile":"138****"})"},
      {R"({"mobile":"13"})", R"({"mobile":"13"})"},
      {R"({"mobile":""})", R"({"mobile":""})"},
      // Keys that only contain the name are left alone.
      {R"({"mobileCaptcha":"1","mobiles":"13812345678"})", R"({"mobileCaptcha":"***","mobiles":"13812345678"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(request::MaskSecrets(c.first), c.second) << c.first;
  EXPECT_EQ(request::MaskMobileNumber("13812345678"), "138****5678");
}

TEST(MaskSecretsTest, AnyBytesAreSafe) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  EXPECT_EQ(request::MaskSecrets(bytes), bytes);
  const std::string invalid_utf8 = "{\"token\":\"\xff\xfe\x80\"}";
  EXPECT_EQ(request::MaskSecrets(invalid_utf8), "{\"token\":\"***\"}");
  std::string deep(100000, '[');
  EXPECT_EQ(request::MaskSecrets(deep), deep);
  std::string huge;
  for (int i = 0; i < 20000; ++i) huge += "{\"token\":\"secret\"},";
  const std::string masked = request::MaskSecrets(huge);
  EXPECT_EQ(masked.find("secret"), std::string::npos);
}

}  // namespace
