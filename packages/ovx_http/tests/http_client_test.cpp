#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kvlog/log.h"
#include "ovx_http/common/dns_query/dns_query.h"
#include "ovx_http/http_client.h"
#include "ovx_http/session/session.h"
#include "test_server.h"
#include "testsupport/log_file.h"

namespace ovx_http {
namespace {

using namespace std::chrono_literals;
using ovx_http_test::CountThreads;
using ovx_http_test::CountThreadsWithPrefix;
using ovx_http_test::TestServer;
using testsupport::GrepOwnLog;
using Headers = std::map<std::string, std::string>;

// Worker and look-up threads are detached; each case waits for them to end
// so that none is still starting when the process exits.
class ThreadsEndFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    kvlog::v3::Flush();
    baseline_ = ovx_http_test::CountAllThreads();
  }
  void TearDown() override {
    EXPECT_TRUE(ovx_http_test::WaitForThreadCount(baseline_, 5000));
    // Taking the sinks' locks orders the ended threads' last lines before
    // the logger's teardown at exit.
    kvlog::v3::Flush();
  }
  int baseline_ = 0;
};

class HttpClientTest : public ThreadsEndFixture {
 protected:
  TestServer server_;
};

TEST_F(HttpClientTest, MethodsArriveIntact) {
  struct Case {
    const char* name;
    std::function<Response(HttpClient&, const std::string&)> call;
    std::string method;
    std::string body;
  };
  const Headers headers = {{"X-Token", "t1"}, {"Accept", "text/plain"}};
  const Case cases[] = {
      {"get", [&](HttpClient& c, const std::string& u) { return c.Get(u, headers); }, "GET", ""},
      {"post", [&](HttpClient& c, const std::string& u) { return c.Post(u, "a=1&b=2", headers); }, "POST", "a=1&b=2"},
      {"empty post", [&](HttpClient& c, const std::string& u) { return c.Post(u, "", headers); }, "POST", ""},
      {"delete", [&](HttpClient& c, const std::string& u) { return c.Delete(u, "gone", headers); }, "DELETE", "gone"},
      {"post json", [&](HttpClient& c, const std::string& u) { return c.PostJson(u, "{\"k\":1}", headers); }, "POST",
       "{\"k\":1}"},
  };
  HttpClient client;
  for (const auto& c : cases) {
    const Response response = c.call(client, server_.Url("/echo/x?q=1"));
    EXPECT_EQ(response.Error(), kOk) << c.name;
    EXPECT_EQ(response.GetStatus(), 200) << c.name;
    EXPECT_EQ(response.GetBody(), c.body) << c.name;
    EXPECT_EQ(response.GetHeaders().count("X-Method"), 1u) << c.name;
    EXPECT_EQ(response.GetHeaders().at("X-Method"), c.method) << c.name;
    const auto got = server_.Last();
    EXPECT_EQ(got.method, c.method) << c.name;
    EXPECT_EQ(got.path, "/echo/x") << c.name;
    EXPECT_EQ(got.body, c.body) << c.name;
    EXPECT_EQ(got.Header("X-Token"), "t1") << c.name;
    EXPECT_EQ(got.Header("Accept"), "text/plain") << c.name;
    if (c.method != "GET") {
      EXPECT_EQ(got.Header("Content-Length"), std::to_string(c.body.size())) << c.name;
    }
  }
  EXPECT_EQ(server_.Requests().back().Header("Content-Type"), "application/json");
}

TEST_F(HttpClientTest, NotFoundKeepsStatusAndBody) {
  HttpClient client;
  const Response response = client.Get(server_.Url("/notfound"), {});
  EXPECT_EQ(response.Error(), kOk);
  EXPECT_EQ(response.GetStatus(), 404);
  EXPECT_EQ(response.GetBody(), "no such thing");
}

TEST_F(HttpClientTest, AnyStatusComesBack) {
  HttpClient client;
  for (int status : {200, 201, 204, 299, 400, 418, 500, 503, 599}) {
    const Response response = client.Get(server_.Url("/status/" + std::to_string(status)), {});
    EXPECT_EQ(response.Error(), kOk) << status;
    EXPECT_EQ(response.GetStatus(), status);
  }
}

TEST_F(HttpClientTest, LastSetCookieWins) {
  HttpClient client;
  const Response response = client.Get(server_.Url("/cookies"), {});
  ASSERT_EQ(response.Error(), kOk);
  EXPECT_EQ(response.GetHeaders().at("Set-Cookie"), "b=2");
}

TEST_F(HttpClientTest, BodyWithNulBytesIsReceivedWhole) {
  HttpClient client;
  const Response response = client.Get(server_.Url("/nul"), {});
  EXPECT_EQ(response.GetBody(), std::string("a\0b\0\0c", 6));
}

TEST_F(HttpClientTest, ConnectionClosedMidBodyIsAnError) {
  HttpClient client;
  const Response response = client.Get(server_.Url("/cut"), {});
  EXPECT_TRUE(response.Error() == kPartialReply || response.Error() == kRecvError) << response.Error();
  EXPECT_EQ(response.GetStatus(), -1);
  EXPECT_TRUE(response.GetBody().empty());
}

TEST_F(HttpClientTest, BodiesWithNulBytesAreSentWhole) {
  const std::string body("x\0y\0z", 5);
  HttpClient client;
  EXPECT_EQ(client.Post(server_.Url("/echo"), body, {}).GetBody(), body);
  EXPECT_EQ(server_.Last().body, body);
  EXPECT_EQ(client.Delete(server_.Url("/echo"), body, {}).GetBody(), body);
  EXPECT_EQ(server_.Last().method, "DELETE");
  EXPECT_EQ(server_.Last().body, body);
}

TEST_F(HttpClientTest, PutThroughOptionDeliversItsBody) {
  HttpClient client;
  RequestOption option;
  option.SetUrl(server_.Url("/echo/put"), kPut);
  const std::string body = std::string("put body\0tail", 13) + std::string(100000, 'p');
  option.SetBody(body);
  const Response response = client.Request(option);
  EXPECT_EQ(response.Error(), kOk);
  EXPECT_EQ(response.GetStatus(), 200);
  EXPECT_EQ(server_.Last().method, "PUT");
  EXPECT_EQ(server_.Last().body.size(), body.size());
  EXPECT_TRUE(server_.Last().body == body);
}

TEST_F(HttpClientTest, OptionFormCarriesMethodHeadersAndBody) {
  HttpClient client;
  RequestOption option;
  option.SetUrl(server_.Url("/echo/opt"), kPost);
  option.SetBody("payload");
  option.SetHeaders({{"X-A", "1"}});
  const Response response = client.Request(option);
  EXPECT_EQ(response.Error(), kOk);
  EXPECT_EQ(response.GetBody(), "payload");
  EXPECT_EQ(server_.Last().Header("X-A"), "1");
}

TEST_F(HttpClientTest, PostJsonKeepsExactContentType) {
  HttpClient client;
  client.PostJson(server_.Url("/echo"), "{}", {{"Content-Type", "text/x-mine"}});
  auto got = server_.Last();
  EXPECT_EQ(got.HeaderCount("Content-Type"), 1u);
  EXPECT_EQ(got.Header("Content-Type"), "text/x-mine");

  client.PostJson(server_.Url("/echo"), "{}", {{"content-type", "text/x-mine"}});
  got = server_.Last();
  EXPECT_EQ(got.HeaderCount("Content-Type"), 2u);
}

TEST_F(HttpClientTest, MethodOutsideRangeIsNotSuccess) {
  HttpClient client;
  RequestOption option;
  option.SetUrl(server_.Url("/echo"), static_cast<Method>(7));
  const size_t before = server_.Requests().size();
  const Response response = client.Request(option);
  EXPECT_EQ(response.GetStatus(), -1);
  EXPECT_EQ(response.Error(), kUnknown);
  EXPECT_EQ(server_.Requests().size(), before);
}

TEST_F(HttpClientTest, ClosedClientOptionFormSkipsHostCheck) {
  HttpClient client;
  client.Close();
  RequestOption option;
  option.SetUrl(server_.UrlFor("localhost", "/echo"), kGet);
  const Response response = client.Request(option);
  EXPECT_EQ(response.Error(), kAborted);
  EXPECT_EQ(response.GetStatus(), -1);
  EXPECT_EQ(GrepOwnLog("start resolve dns").size(), 0u);
  EXPECT_EQ(GrepOwnLog("ovx_http close").size(), 1u);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpClientTest, ClosedClientMethodFormRunsHostCheckFirst) {
  HttpClient client;
  client.Close();
  const Response response = client.Get(server_.UrlFor("localhost", "/echo"), {});
  EXPECT_EQ(response.Error(), kAborted);
  EXPECT_EQ(response.GetStatus(), -1);
  EXPECT_EQ(GrepOwnLog("start resolve dns: localhost").size(), 1u);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpClientTest, CloseWakesWaitingCaller) {
  HttpClient client;
  std::atomic<int64_t> returned_ns{0};
  Response response;
  std::thread caller([&] {
    response = client.Get(server_.Url("/delay/5000"), {});
    returned_ns = std::chrono::steady_clock::now().time_since_epoch().count();
  });
  std::this_thread::sleep_for(200ms);
  const int64_t closed_ns = std::chrono::steady_clock::now().time_since_epoch().count();
  client.Close();
  caller.join();
  EXPECT_EQ(response.Error(), kAborted);
  EXPECT_EQ(response.GetStatus(), -1);
  EXPECT_LT(returned_ns - closed_ns, 1000000000LL);
  server_.Stop();  // ends the transfer still running in the background
}

TEST_F(HttpClientTest, ZeroDeadlineTimesOutIpHost) {
  HttpClient client;
  client.SetAllTimeout(0);
  const Response response = client.Get(server_.Url("/delay/200"), {});
  EXPECT_EQ(response.Error(), kTimeout);
  EXPECT_EQ(response.GetStatus(), -1);
  RequestOption option;
  option.SetUrl(server_.Url("/delay/200"), kGet);
  EXPECT_EQ(client.Request(option).Error(), kTimeout);
}

TEST_F(HttpClientTest, HugeTotalTimeoutDoesNotOverflow) {
  HttpClient client;
  client.SetAllTimeout(std::numeric_limits<long>::max());
  EXPECT_EQ(client.Get(server_.Url("/echo"), {}).Error(), kOk);
  EXPECT_EQ(client.Get(server_.UrlFor("localhost", "/echo"), {}).Error(), kOk);
}

TEST_F(HttpClientTest, IpHostIsNeverLookedUp) {
  HttpClient client;
  EXPECT_EQ(client.Get(server_.Url("/echo"), {}).Error(), kOk);
  client.SetConnectTimeout(500);
  const Response no_port = client.Get("http://127.0.0.1/echo", {});
  EXPECT_NE(no_port.Error(), kOk);  // nothing listens on port 80
  EXPECT_EQ(GrepOwnLog("start resolve dns").size(), 0u);
}

TEST_F(HttpClientTest, NamedHostWithPortResolvesOnceThenFromCache) {
  HttpClient client;
  for (int i = 0; i < 3; ++i) {
    const Response response = client.Get(server_.UrlFor("localhost", "/echo"), {});
    EXPECT_EQ(response.Error(), kOk);
    EXPECT_EQ(response.GetStatus(), 200);
  }
  RequestOption option;
  option.SetUrl(server_.UrlFor("localhost", "/echo"), kGet);
  EXPECT_EQ(client.Request(option).Error(), kOk);
  EXPECT_EQ(GrepOwnLog("start resolve dns: localhost").size(), 1u);
}

TEST_F(HttpClientTest, NewGlobalLookupServiceAfterLastClient) {
  // Threads that have named themselves before their owner goes synchronise
  // with its teardown; one that starts after it would only race the
  // logger's exit-time teardown (a sanitizer report, not a fault here).
  auto started = [] {
    EXPECT_TRUE(ovx_http_test::WaitForNamedThreads("ovxHttpTask", 1));
    EXPECT_TRUE(ovx_http_test::WaitForNamedThreads("ovx_dns", 3));
  };
  {
    HttpClient first;
    started();
  }
  {
    HttpClient second;
    started();
  }
  EXPECT_EQ(GrepOwnLog("init Global DnsQuery").size(), 2u);
}

TEST_F(HttpClientTest, FailedOrIpv6OnlyLookupGivesConnectFailed) {
  struct Case {
    const char* name;
    bool ok;
    std::vector<DnsQuery::Address> answers;
  };
  const Case cases[] = {{"failure", false, {}}, {"ipv6 only", true, {{"::1", 80, false}}}};
  for (const auto& c : cases) {
    auto query = std::make_shared<DnsQuery>(
        30s, [&c](const std::string&, const std::string&, DnsQuery::ResolveDone done) { done(c.ok, c.answers); });
    HttpClient client(query);
    EXPECT_EQ(client.Get(server_.UrlFor("localhost", "/echo"), {}).Error(), kConnectFailed) << c.name;
    RequestOption option;
    option.SetUrl(server_.UrlFor("localhost", "/echo"), kGet);
    EXPECT_EQ(client.Request(option).Error(), kConnectFailed) << c.name;
    EXPECT_FALSE(query->Query(server_.UrlFor("localhost", "")).IsValid()) << c.name;
  }
  EXPECT_EQ(GrepOwnLog("dns request fail, all cost 0.").size(), 4u);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpClientTest, SlowLookupPastDeadline) {
  std::mutex lock;
  std::vector<DnsQuery::ResolveDone> pending;
  auto query = std::make_shared<DnsQuery>(30s, [&](const std::string&, const std::string&, DnsQuery::ResolveDone d) {
    std::lock_guard<std::mutex> guard(lock);
    pending.push_back(std::move(d));
  });
  {
    HttpClient client(query);
    client.SetAllTimeout(0);
    const Response response = client.Get(server_.UrlFor("localhost", "/echo"), {});
    EXPECT_EQ(response.Error(), kConnectFailed);
    EXPECT_EQ(response.GetStatus(), -1);
  }
  EXPECT_EQ(GrepOwnLog("dns query [" + server_.UrlFor("localhost", "") + "] timeout, cost 0.").size(), 1u);
  // A late answer still fills the cache.
  std::lock_guard<std::mutex> guard(lock);
  ASSERT_EQ(pending.size(), 1u);
  pending[0](true, {{"127.0.0.1", server_.Port(), true}});
  EXPECT_TRUE(query->Query(server_.UrlFor("localhost", "")).IsValid());
}

TEST_F(HttpClientTest, RequestLogging) {
  HttpClient client;
  RequestOption option;
  option.SetUrl(server_.Url("/echo"), kGet);
  EXPECT_EQ(client.Request(option).Error(), kOk);
  const auto option_lines = GrepOwnLog("/echo request cost time ");
  ASSERT_EQ(option_lines.size(), 1u);
  EXPECT_NE(option_lines[0].find("[D]"), std::string::npos) << option_lines[0];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get(server_.Url("/echo/method"), {}).Error(), kOk);
  HttpClient other;
  EXPECT_EQ(other.Get(server_.Url("/echo/method"), {}).Error(), kOk);
  EXPECT_EQ(GrepOwnLog("/echo/method request cost").size(), 0u);
  EXPECT_EQ(GrepOwnLog("ovx_http version: R.1.2.7-bec4834").size(), 1u);
  const auto info = GrepOwnLog("CURL version:");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].find("PrintCurlInfo()"), std::string::npos) << info[0];
  EXPECT_EQ(GrepOwnLog("[curl_log]").size(), 0u);
}

TEST_F(HttpClientTest, VerboseLogMasksCredentials) {
  auto options = std::make_shared<Options>();
  options->verbose = true;
  Session session(options);
  session.SetUrl(server_.Url("/echo/verbose"));
  session.SetHeaders({{"Authorization", "Bearer secret-token"}, {"Cookie", "sid=secret-cookie"}});
  const Response response = session.Request("password=secret-body", kPost);
  EXPECT_EQ(response.Error(), kOk);
  EXPECT_EQ(server_.Last().Header("Authorization"), "Bearer secret-token");
  Session cookies(options);
  cookies.SetUrl(server_.Url("/cookies"));
  EXPECT_EQ(cookies.Request("", kGet).Error(), kOk);

  EXPECT_GT(GrepOwnLog("[curl_log]").size(), 0u);
  EXPECT_GE(GrepOwnLog("Authorization: ***").size(), 1u);
  EXPECT_GE(GrepOwnLog("Cookie: ***").size(), 1u);
  EXPECT_GE(GrepOwnLog("Set-Cookie: ***").size(), 2u);
  EXPECT_GE(GrepOwnLog("[curl_log][type:4]: 20 bytes").size(), 1u);
  EXPECT_EQ(GrepOwnLog("secret").size(), 0u);
  EXPECT_EQ(GrepOwnLog("b=2").size(), 0u);
}

TEST_F(HttpClientTest, SessionWithoutHandleSetUrlKeepsUrl) {
  Session session;
  session.SetHeaders({{"A", "1"}});
  EXPECT_EQ(GrepOwnLog("crul init fail").size(), 1u);
  const Response response = session.Request("", kGet);
  EXPECT_EQ(response.Error(), kInitFailed);
  EXPECT_EQ(response.GetStatus(), -1);
}

class HttpsClientTest : public ThreadsEndFixture {
 protected:
  TestServer server_{TestServer::Kind::kTls};
};

TEST_F(HttpsClientTest, NullOptionsKeepVerificationOn) {
  Session session(nullptr);
  session.SetUrl(server_.Url("/echo"));
  EXPECT_EQ(session.Request("", kGet).Error(), kPeerVerifyFailed);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpsClientTest, VerificationOnlyOffWhenSwitchedOff) {
  HttpClient client;
  EXPECT_EQ(client.Get(server_.Url("/echo"), {}).Error(), kPeerVerifyFailed);
  RequestOption option;
  option.SetUrl(server_.Url("/echo"), kGet);
  EXPECT_EQ(client.Request(option).Error(), kPeerVerifyFailed);
  option.SetEnableCertificateVerify(false, false);
  const Response response = client.Request(option);
  EXPECT_EQ(response.Error(), kOk);
  EXPECT_EQ(response.GetStatus(), 200);
}

// The certificate is issued to "localhost"; the CA file is the only thing
// that makes libcurl trust it.
TEST_F(HttpsClientTest, CaFileNamesTheTrustedAuthority) {
  struct Row {
    std::string ca_file;
    int error;
    int status;
  };
  const Row rows[] = {
      {server_.CertFile(), kOk, 200},
      {"", kPeerVerifyFailed, -1},
      {server_.CertFile() + ".missing", kSslError, -1},
  };
  const size_t failures_before = GrepOwnLog("libcurl [").size();
  HttpClient client;
  for (const auto& row : rows) {
    RequestOption option;
    option.SetUrl(server_.UrlFor("localhost", "/echo") + "?code=Qz7Secret", kGet);
    option.SetCaFile(row.ca_file, false);
    const Response response = client.Request(option);
    EXPECT_EQ(response.Error(), row.error) << "CA file: " << row.ca_file;
    EXPECT_EQ(response.GetStatus(), row.status) << "CA file: " << row.ca_file;
  }
  EXPECT_EQ(server_.Requests().size(), 1u);
  // The failures' "libcurl [...] error" lines name the URL without its query.
  EXPECT_EQ(GrepOwnLog("libcurl [").size(), failures_before + 2);
  EXPECT_EQ(GrepOwnLog("Qz7Secret").size(), 0u);
}

// Clients made, used and dropped on several threads at once leave no worker
// or look-up thread behind.
TEST_F(HttpClientTest, ManyShortLivedClientsLeaveNoThreads) {
  constexpr int kThreads = 4;
  constexpr int kCycles = 250;
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCycles; ++i) {
        HttpClient client;
        const std::string host = (i + t) % 2 == 0 ? "127.0.0.1" : "localhost";
        if (client.Get(server_.UrlFor(host, "/echo"), {}).Error() == kOk) ++ok;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(ok, kThreads * kCycles);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(CountThreads("ovxHttpTask"), 0);
  EXPECT_EQ(CountThreadsWithPrefix("ovx_dns"), 0);
  EXPECT_EQ(ovx_http_test::CountAllThreads(), baseline_);
}

}  // namespace
}  // namespace ovx_http
