// Both HTTP requesters against the test cloud on 127.0.0.1: results, URLs,
// headers, threads, HTTPS trust per origin; the Qt one on the main thread
// whose loop the test turns while it waits.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cloud_peer/test_cloud.h"
#include "http_test_support.h"
#include "request/component/dns/dns_requester.h"
#include "request/component/http/ovx_http_requester/ovx_http_requester.h"
#include "request/component/http/qt_http_requester/qt_http_requester.h"
#include "request/request_host.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/peer_tls.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "utils/thread_pool/thread_pool.h"

extern char** environ;

namespace {

using cloud_peer::TestCloud;
using httptest::Call;
using httptest::Recorder;
using httptest::Turn;
using request::IHttpRequester;

// `openssl s_server` with a self-signed certificate for IP 127.0.0.1. It
// serves the folder's files as whole HTTP answers (-HTTP): the -www status
// page has no length and Qt waits for a close that s_server never gives.
class SServer {
 public:
  SServer(std::string dir, std::string cert, std::string key)
      : dir_(std::move(dir)), cert_(std::move(cert)), key_(std::move(key)) {
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) Start();
  }
  // A self-signed certificate for IP 127.0.0.1 in dir; false on failure.
  static bool MakeCertificate(const std::string& cert, const std::string& key) {
    const std::string make = "OPENSSL_CONF=" + std::string(testsupport::PeerOpensslConf()) +
                             " openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                             "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                             key + " -out " + cert + " >/dev/null 2>&1";
    return std::system(make.c_str()) == 0;
  }
  ~SServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool ok() const { return pid_ > 0; }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_); }
  const std::string& Cert() const { return cert_; }

 private:
  void Start() {
    port_ = testsupport::FreePort();
    const std::string accept = "127.0.0.1:" + std::to_string(port_);
    std::vector<std::string> args = {"openssl", "s_server", "-accept", accept, "-HTTP", "-quiet",
                                     "-cert",   cert_,      "-key",    key_};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    pid_t pid = -1;
    // Under the peers' own TLS configuration, not the machine's.
    std::vector<std::string> env = testsupport::PeerEnvironment();
    const int rc =
        posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), testsupport::EnvironmentPointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;
    // Listening, or gone (the port was taken meanwhile).
    const bool up = testsupport::WaitFor([&] {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return true;
      }
      return testsupport::Shell("bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port_) + "' 2>/dev/null && echo OK")
                 .find("OK") != std::string::npos;
    });
    if (up && pid > 0) {
      pid_ = pid;
    } else if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }

  std::string dir_;
  std::string cert_;
  std::string key_;
  uint16_t port_ = 0;
  pid_t pid_ = -1;
};

// HTTPS peers whose origins the record names, set before anything reads it:
// the cloud's HTTPS variant trusted through its fixture CA, and two
// s_servers, one "trusted" through that unrelated CA, one through its own
// certificate.
class Sites : public ::testing::Environment {
 public:
  void SetUp() override {
    // Only a process running the test that uses them starts their threads:
    // a test forking its body into a child needs a single-threaded parent
    // under a thread sanitizer.
    if (!UsedHere()) return;
    httptest::App();
    https_cloud = std::make_unique<TestCloud>(cloud_peer::CloudOptions{true});
    dir = std::make_unique<testsupport::TempDir>("corvane-sserver");
    const std::string cert = dir->path() + "/own.pem";
    const std::string key = dir->path() + "/own.key";
    certificate_made = SServer::MakeCertificate(cert, key);
    request::Origins o = request::DefaultOrigins();
    o.link_pro = https_cloud->BaseUrl();
    o.link_pro_ca = https_cloud->CaFile();
    {
      std::ofstream page(dir->path() + "/s", std::ios::binary);
      const std::string body = "s_server status page";
      page << "HTTP/1.0 200 ok\r\nContent-Type: text/plain\r\nContent-Length: " << body.size() << "\r\n\r\n" << body;
    }
    if (certificate_made) {
      other_ca_server = std::make_unique<SServer>(dir->path(), cert, key);
      own_cert_server = std::make_unique<SServer>(dir->path(), cert, key);
      o.wechat_host_pro = other_ca_server->Url();
      o.wechat_host_pro_ca = https_cloud->CaFile();
      o.wechat_open_platform_pro = own_cert_server->Url();
      o.wechat_open_platform_pro_ca = cert;
    }
    origins_set = request::SetOrigins(o);
  }
  void TearDown() override {
    other_ca_server.reset();
    own_cert_server.reset();
    dir.reset();
    https_cloud.reset();
  }
  static bool UsedHere() {
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
      const auto* suite = unit->GetTestSuite(i);
      for (int j = 0; j < suite->total_test_count(); ++j) {
        const auto* info = suite->GetTestInfo(j);
        if (info->should_run() && std::string(info->name()).rfind("HttpsTrustsTheCaFileOfItsOrigin", 0) == 0) {
          return true;
        }
      }
    }
    return false;
  }

  std::unique_ptr<TestCloud> https_cloud;
  std::unique_ptr<testsupport::TempDir> dir;
  std::unique_ptr<SServer> other_ca_server;
  std::unique_ptr<SServer> own_cert_server;
  bool certificate_made = false;
  bool origins_set = false;
};

Sites* g_sites = static_cast<Sites*>(::testing::AddGlobalTestEnvironment(new Sites));

enum class Impl { kOvx, kQt };
// The case's name in GoogleTest's listing.
void PrintTo(Impl impl, std::ostream* os) { *os << (impl == Impl::kOvx ? "Ovx" : "Qt"); }

std::string ImplName(const ::testing::TestParamInfo<Impl>& info) { return info.param == Impl::kOvx ? "Ovx" : "Qt"; }

class RequesterTest : public ::testing::TestWithParam<Impl> {
 protected:
  void SetUp() override {
    httptest::App();
    pool_ = std::make_shared<utils::ThreadPool>(0, 5);
    dns_ = std::make_shared<request::DnsRequester>();
    if (Ovx()) {
      ovx_ = std::make_shared<request::OvxHttpRequester>(pool_, dns_);
    } else {
      qt_ = std::make_shared<request::QtHttpRequester>(pool_, dns_, nullptr);
    }
  }
  void TearDown() override {
    ovx_.reset();
    qt_.reset();
    dns_->Stop();
  }
  bool Ovx() const { return GetParam() == Impl::kOvx; }
  IHttpRequester& R() { return Ovx() ? static_cast<IHttpRequester&>(*ovx_) : static_cast<IHttpRequester&>(*qt_); }

  // The callback came once, on the requester's callback thread.
  void ExpectOnCallbackThread(const Call& c) {
    if (Ovx()) {
      EXPECT_EQ(c.thread, "pool");
    } else {
      EXPECT_EQ(c.thread_id, std::this_thread::get_id());
    }
  }

  TestCloud cloud_;
  std::shared_ptr<utils::ThreadPool> pool_;
  std::shared_ptr<request::DnsRequester> dns_;
  std::shared_ptr<request::OvxHttpRequester> ovx_;
  std::shared_ptr<request::QtHttpRequester> qt_;
};

size_t HeaderCount(const cloud_peer::CloudRequest& r, const std::string& name) {
  size_t n = 0;
  for (const auto& h : r.headers) n += strcasecmp(h.first.c_str(), name.c_str()) == 0 ? 1 : 0;
  return n;
}

struct ResultCase {
  std::string name;
  int status;  // 0: the route closes without a reply
  std::string body;
  std::string location;  // route path to redirect to
  request::ReqErrCode ovx_code;
  std::string ovx_body;
  request::ReqErrCode qt_code;
  std::string qt_body;
  bool status_line;  // ovx logs "Get {}{} error {}"
};

TEST_P(RequesterTest, AnswersMapToOneCodeAndBody) {
  using namespace request;
  const ResultCase cases[] = {
      {"ok", 200, "b", "", kSuccess, "b", kSuccess, "b", false},
      {"created", 201, "b", "", kUnknown, "b", kUnknown, "b", true},
      {"no_content", 204, "", "", kUnknown, "", kUnknown, "", true},
      {"found", 302, "moved", "/target", kSuccess, "target body", kSuccess, "target body", false},
      {"multiple", 300, "choose", "", kRedirection, "", kRedirection, "choose", false},
      {"unauthorized", 401, "b", "", kUnauthorized, "b", kUnauthorized, "b", true},
      {"bad_request", 400, "b4", "", kClientError, "b4", kClientError, "b4", true},
      {"not_found", 404, "nf", "", kClientError, "nf", kClientError, "nf", true},
      {"internal", 500, "e", "", kServerError, "e", kServerError, "e", true},
      {"bad_gateway", 502, "e2", "", kServerError, "e2", kServerError, "e2", true},
      {"unavailable", 503, "e3", "", kServerError, "e3", kServerError, "e3", true},
      {"closed", 0, "", "", kTransferError, "", kNetworkError, "", false},
  };
  cloud_.SetReply("GET", "/target", 200, "target body");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/r/" + c.name;
    if (c.status == 0) {
      cloud_.SetMode("GET", path, TestCloud::Mode::kClose);
    } else {
      cloud_.SetReply("GET", path, c.status, c.body);
      if (!c.location.empty()) cloud_.SetLocation("GET", path, cloud_.BaseUrl() + c.location);
    }
    const std::string status_line = "Get " + cloud_.BaseUrl() + path + " error " + std::to_string(c.status);
    const std::string redirect_line = "Get " + cloud_.BaseUrl() + path + " Redirection 300, new location url: ";
    const size_t status_before = httptest::LogCount(status_line);
    const size_t redirect_before = httptest::LogCount(redirect_line);
    Recorder rec;
    ASSERT_TRUE(R().Get(cloud_.BaseUrl(), path, rec.Callback()));
    const Call call = rec.WaitOne();
    EXPECT_EQ(call.code, Ovx() ? c.ovx_code : c.qt_code);
    EXPECT_EQ(call.body, Ovx() ? c.ovx_body : c.qt_body);
    ExpectOnCallbackThread(call);
    if (Ovx()) {
      EXPECT_EQ(httptest::LogCount(status_line), status_before + (c.status_line ? 1 : 0));
      EXPECT_EQ(httptest::LogCount(redirect_line), redirect_before + (c.status == 300 ? 1 : 0));
    }
    // Qt sends a GET once more when the connection closes before a reply;
    // while it follows a redirect under load it may also send the first GET
    // again on the same connection.
    if (Ovx() || (c.status != 0 && c.location.empty())) {
      EXPECT_EQ(cloud_.Count("GET", path), 1u);
    } else {
      EXPECT_GE(cloud_.Count("GET", path), 1u);
      EXPECT_LE(cloud_.Count("GET", path), 2u);
    }
    Turn([] { return true; });
    EXPECT_EQ(rec.Count(), 1u);
  }
}

TEST_P(RequesterTest, RefusedPortIsANetworkError) {
  const std::string url = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
  Recorder rec;
  ASSERT_TRUE(R().Get(url, "/x", rec.Callback()));
  const Call call = rec.WaitOne();
  EXPECT_EQ(call.code, request::kNetworkError);
  EXPECT_EQ(call.body, "");
  ExpectOnCallbackThread(call);
}

TEST_P(RequesterTest, UrlsAsTheCloudSeesThem) {
  cloud_.SetReply("GET", "/a", 200, "a");
  cloud_.SetReply("GET", "//a", 200, "a");
  cloud_.SetReply("GET", "/q", 200, "q");
  // Qt keeps both slashes in the URL it builds; its HTTP layer normalises
  // the path segments before sending.
  const std::string qt_url_line = "request url: " + cloud_.BaseUrl() + "//a";
  const size_t qt_url_before = httptest::LogCount(qt_url_line);
  Recorder joined;
  ASSERT_TRUE(R().Get(cloud_.BaseUrl() + "/", "/a", joined.Callback()));
  EXPECT_EQ(joined.WaitOne().code, request::kSuccess);
  if (!Ovx()) { EXPECT_EQ(httptest::LogCount(qt_url_line), qt_url_before + 1); }

  Recorder query;
  const IHttpRequester::QueryMap twice = {{"a", "1"}, {"a", "2"}};
  ASSERT_TRUE(R().Get(cloud_.BaseUrl(), "/q?x=9", twice, {}, query.Callback(), -1));
  EXPECT_EQ(query.WaitOne().code, request::kSuccess);

  // Delimiters inside a value stay inside it.
  Recorder odd;
  const IHttpRequester::QueryMap value = {{"code", "v&w=1#z"}, {"n m", "é"}};
  ASSERT_TRUE(R().Get(cloud_.BaseUrl(), "/q", value, {}, odd.Callback(), -1));
  EXPECT_EQ(odd.WaitOne().code, request::kSuccess);

  const auto requests = cloud_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].target, "/a");
  EXPECT_EQ(requests[1].target, Ovx() ? "/q?x=9&a=1&a=2" : "/q?a=1&a=2");
  EXPECT_EQ(requests[2].ParamCount("code"), 1u);
  EXPECT_EQ(requests[2].Param("code"), "v&w=1#z");
  EXPECT_EQ(requests[2].ParamCount("w"), 0u);
  EXPECT_EQ(requests[2].Param("n m"), "é");
}

TEST_P(RequesterTest, HeadersAsSent) {
  cloud_.SetReply("GET", "/h", 200, "");
  cloud_.SetReply("POST", "/h", 200, "");
  cloud_.SetReply("DELETE", "/h", 200, "");
  const std::string base = cloud_.BaseUrl();
  auto run = [&](const std::function<bool(IHttpRequester&, IHttpRequester::Callback)>& call) {
    const size_t before = cloud_.Requests().size();
    Recorder rec;
    EXPECT_TRUE(call(R(), rec.Callback()));
    EXPECT_EQ(rec.WaitOne().code, request::kSuccess);
    const auto all = cloud_.Requests();
    EXPECT_EQ(all.size(), before + 1);
    return all.back();
  };

  const auto plain = run([&](IHttpRequester& r, auto cb) { return r.Get(base, "/h", cb); });
  if (!Ovx()) { EXPECT_EQ(plain.Header("User-Agent"), "TolvekClinet"); }

  const auto agent = run([&](IHttpRequester& r, auto cb) {
    return r.Get(base, "/h", IHttpRequester::HeaderMap{{"user-agent", "mine"}}, cb);
  });
  EXPECT_EQ(HeaderCount(agent, "User-Agent"), 1u);
  EXPECT_EQ(agent.Header("User-Agent"), "mine");

  const auto cased = run([&](IHttpRequester& r, auto cb) {
    return r.Get(base, "/h", IHttpRequester::HeaderMap{{"X-A", "1"}, {"x-a", "2"}}, cb);
  });
  if (Ovx()) {
    EXPECT_EQ(HeaderCount(cased, "X-A"), 2u);
  } else {
    EXPECT_EQ(HeaderCount(cased, "X-A"), 1u);
    EXPECT_EQ(cased.Header("X-A"), "2");
  }
  if (Ovx()) {
    const auto exact = run([&](IHttpRequester& r, auto cb) {
      return r.Get(base, "/h", IHttpRequester::HeaderMap{{"X-A", "1"}, {"X-A", "2"}}, cb);
    });
    EXPECT_EQ(HeaderCount(exact, "X-A"), 1u);
    EXPECT_EQ(exact.Header("X-A"), "1");
  }

  const auto token = run([&](IHttpRequester& r, auto cb) { return r.Get(base, "/h", std::string("t"), cb); });
  EXPECT_EQ(token.Header("Authorization"), "Bearer t");
  const auto empty_token = run([&](IHttpRequester& r, auto cb) { return r.Get(base, "/h", std::string(), cb); });
  EXPECT_EQ(HeaderCount(empty_token, "Authorization"), 1u);
  EXPECT_EQ(empty_token.Header("Authorization").rfind("Bearer", 0), 0u);
  EXPECT_EQ(empty_token.Header("Authorization").find_first_not_of(' ', 6), std::string::npos);

  const auto json_token = run([&](IHttpRequester& r, auto cb) {
    return r.PostJson(base, "/h", "{\"k\":1}", std::string("t2"), cb);
  });
  EXPECT_EQ(json_token.Header("Authorization"), "Bearer t2");
  EXPECT_EQ(json_token.Header("Content-Type"), "application/json");
  EXPECT_EQ(json_token.body, "{\"k\":1}");

  const auto timed = run([&](IHttpRequester& r, auto cb) { return r.PostJson(base, "/h", "{}", cb, 4000); });
  EXPECT_EQ(timed.Header("Content-Type"), "application/json");
  EXPECT_EQ(timed.body, "{}");

  const auto own_type = run([&](IHttpRequester& r, auto cb) {
    return r.PostJson(base, "/h", "x", IHttpRequester::HeaderMap{{"Content-Type", "text/plain"}}, cb);
  });
  EXPECT_EQ(HeaderCount(own_type, "Content-Type"), 1u);
  EXPECT_EQ(own_type.Header("Content-Type"), "text/plain");

  const auto post = run([&](IHttpRequester& r, auto cb) { return r.Post(base, "/h", cb); });
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.body, "");
  if (!Ovx()) { EXPECT_EQ(post.Header("Content-Type"), "application/json"); }

  const auto del = run([&](IHttpRequester& r, auto cb) { return r.Delete(base, "/h", "d", "t3", cb); });
  EXPECT_EQ(del.method, "DELETE");
  EXPECT_EQ(del.Header("Authorization"), "Bearer t3");
  EXPECT_EQ(del.body, Ovx() ? "d" : "");
}

TEST_P(RequesterTest, EmptyCallbackIsRefusedWithoutTrace) {
  cloud_.SetReply("GET", "/e", 200, "");
  cloud_.SetReply("GET", "/after", 200, "");
  const std::string url_line = cloud_.BaseUrl() + "/e";
  const size_t logged = httptest::LogCount(url_line);
  EXPECT_FALSE(R().Get(cloud_.BaseUrl(), "/e", IHttpRequester::Callback()));
  EXPECT_FALSE(R().PostJson(cloud_.BaseUrl(), "/e", "{}", IHttpRequester::Callback(), 4000));
  EXPECT_FALSE(R().Delete(cloud_.BaseUrl(), "/e", "", "t", IHttpRequester::Callback()));
  // A later request went out and came back; the refused ones never did.
  Recorder rec;
  ASSERT_TRUE(R().Get(cloud_.BaseUrl(), "/after", rec.Callback()));
  EXPECT_EQ(rec.WaitOne().code, request::kSuccess);
  EXPECT_EQ(cloud_.Requests().size(), 1u);
  EXPECT_EQ(httptest::LogCount(url_line), logged);
}

struct HttpsCase {
  std::string name;
  std::function<std::string()> url;
  request::ReqErrCode code;
  std::string body_part;
  bool recorded;
};

TEST_P(RequesterTest, HttpsTrustsTheCaFileOfItsOrigin) {
  ASSERT_TRUE(g_sites->origins_set);
  ASSERT_TRUE(g_sites->certificate_made);
  ASSERT_TRUE(g_sites->other_ca_server->ok());
  ASSERT_TRUE(g_sites->own_cert_server->ok());
  TestCloud stranger(cloud_peer::CloudOptions{true});
  g_sites->https_cloud->SetReply("GET", "/s", 200, "secure");
  stranger.SetReply("GET", "/s", 200, "secure");
  const size_t cloud_before = g_sites->https_cloud->Count("GET", "/s");
  const HttpsCase cases[] = {
      {"cloud_with_fixture_ca", [] { return GetLinkHost(); }, request::kSuccess, "secure", true},
      {"cloud_without_ca", [&] { return stranger.BaseUrl(); }, request::kNetworkError, "", false},
      {"sserver_with_other_ca", [] { return GetWechatHost(); }, request::kNetworkError, "", false},
      {"sserver_with_own_cert", [] { return GetWechatOpenPlatform(); }, request::kSuccess, "s_server", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder rec;
    ASSERT_TRUE(R().Get(c.url(), "/s", rec.Callback()));
    const Call call = rec.WaitOne();
    EXPECT_EQ(call.code, c.code);
    EXPECT_NE(call.body.find(c.body_part), std::string::npos) << call.body;
    if (c.code != request::kSuccess) { EXPECT_EQ(call.body, ""); }
  }
  EXPECT_EQ(g_sites->https_cloud->Count("GET", "/s"), cloud_before + 1);
  EXPECT_EQ(stranger.Count("GET", "/s"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Both, RequesterTest, ::testing::Values(Impl::kOvx, Impl::kQt), ImplName);

}  // namespace
